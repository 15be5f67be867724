// The writers of the two sequential print modes. Until their layouts are written here,
// they report that the mode cannot be saved and create no file.
#include "slicing/gcode/GCodeExport.h"

bool GCodeWriteFile_PartialSequentialMeshes(CommonSlicer&, const std::string& fileName,
                                            const std::string&, const std::string&, uint32_t,
                                            std::string& error) {
    error =
        "Partial sequential files cannot be written yet: nothing written to \"" + fileName + "\"";
    return false;
}

bool GCodeWriteFile_SequentialMeshes(CommonSlicer&, const std::string& fileName, const std::string&,
                                     const std::string&, std::string& error) {
    error = "Sequential files cannot be written yet: nothing written to \"" + fileName + "\"";
    return false;
}
