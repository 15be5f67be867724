#include "dialogs/ProfileExchange.h"

#include <iostream>

namespace {

ProfileExchange* exchangeReplacement = nullptr;

int exchangeNotBuilt(const char* operation) {
    std::cout << operation
              << " : profile exchange with other database files is not available. Ignored."
              << std::endl;
    return 0;
}

}  // namespace

int ProfileExchange::ExportDBQuickSlicerProfile(OgreViewer*) {
    return exchangeNotBuilt("ExportDBQuickSlicerProfile");
}
int ProfileExchange::ExportDBSlicerProfile(OgreViewer*) {
    return exchangeNotBuilt("ExportDBSlicerProfile");
}
int ProfileExchange::ExportDBQuickSlicerProfileFullBundle(OgreViewer*) {
    return exchangeNotBuilt("ExportDBQuickSlicerProfileFullBundle");
}
int ProfileExchange::ExportDBSlicerProfileFullBundle(OgreViewer*) {
    return exchangeNotBuilt("ExportDBSlicerProfileFullBundle");
}
int ProfileExchange::ExportDBQuickSlicerProfileFullPrinter(OgreViewer*) {
    return exchangeNotBuilt("ExportDBQuickSlicerProfileFullPrinter");
}
int ProfileExchange::ExportDBSlicerProfileFullPrinter(OgreViewer*) {
    return exchangeNotBuilt("ExportDBSlicerProfileFullPrinter");
}
int ProfileExchange::ImportDBQuickSlicerProfile(OgreViewer*) {
    return exchangeNotBuilt("ImportDBQuickSlicerProfile");
}
int ProfileExchange::ImportDBSlicerProfile(OgreViewer*) {
    return exchangeNotBuilt("ImportDBSlicerProfile");
}

ProfileExchange& ProfileExchange::instance() {
    static ProfileExchange own;
    return exchangeReplacement != nullptr ? *exchangeReplacement : own;
}

void ProfileExchange::setInstance(ProfileExchange* exchange) { exchangeReplacement = exchange; }
