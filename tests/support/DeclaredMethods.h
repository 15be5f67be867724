#pragma once

// A class's declared signals and slots, checked against a table: string connections name
// them, so kind, return type, signature, parameter names and method index are its interface.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QString>
#include <QtGlobal>

namespace declaredmethods {

struct DeclaredMethod {
    int index;                    // counted from the class's methodOffset()
    QMetaMethod::MethodType kind;
    const char* returnType;       // as moc records it: "void", "bool", "QString", ...
    const char* signature;        // as declared or normalised: "layersContextMenu(const QPoint&)"
    const char* parameterNames;   // comma-separated, "" without parameters
    bool clone = false;           // the shorter form a default argument adds
};

constexpr QMetaMethod::MethodType Signal = QMetaMethod::Signal;
constexpr QMetaMethod::MethodType Slot = QMetaMethod::Slot;

// Every row names the method at its index, and the class declares nothing beyond the table.
// All methods are public.
inline void expectDeclaredMethods(const QMetaObject& meta, const std::vector<DeclaredMethod>& table)
{
    const int first = meta.methodOffset();
    EXPECT_EQ(meta.methodCount() - first, int(table.size())) << meta.className();
    for (const DeclaredMethod& row : table) {
        SCOPED_TRACE(std::string(meta.className()) + " method " + std::to_string(row.index) + " " + row.signature);
        ASSERT_LT(first + row.index, meta.methodCount());
        const QMetaMethod m = meta.method(first + row.index);
        EXPECT_EQ(m.methodSignature(), QMetaObject::normalizedSignature(row.signature));
        EXPECT_EQ(m.methodType(), row.kind);
        EXPECT_EQ(m.access(), QMetaMethod::Public);
        EXPECT_STREQ(m.typeName(), row.returnType);
        EXPECT_EQ(m.parameterNames().join(',').toStdString(), row.parameterNames);
        EXPECT_EQ((m.attributes() & QMetaMethod::Cloned) != 0, row.clone);
        // found again by its name, as a string connection looks it up
        const QByteArray normalised = QMetaObject::normalizedSignature(row.signature);
        EXPECT_EQ(row.kind == Signal ? meta.indexOfSignal(normalised) : meta.indexOfSlot(normalised),
                  first + row.index);
    }
}

// Fails the running test on every "QObject::connect" warning while it lives (a string
// connection that names a missing signal or slot); other messages go on as before.
class FailOnConnectWarnings {
public:
    FailOnConnectWarnings() : previous_(qInstallMessageHandler(&FailOnConnectWarnings::handle))
    {
        previousHandler() = previous_;
    }
    ~FailOnConnectWarnings() { qInstallMessageHandler(previous_); }
    FailOnConnectWarnings(const FailOnConnectWarnings&) = delete;
    FailOnConnectWarnings& operator=(const FailOnConnectWarnings&) = delete;

private:
    static QtMessageHandler& previousHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (text.contains(QLatin1String("QObject::connect")))
            ADD_FAILURE() << text.toStdString();
        if (previousHandler() != nullptr)
            previousHandler()(type, context, text);
    }
    QtMessageHandler previous_;
};

}  // namespace declaredmethods
