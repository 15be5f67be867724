/*
 * Writes outlines as SVG pictures for inspecting the support steps. Every drawing function here
 * only builds a file name and a list of coloured sets, then hands both to drawSupportSets, which
 * does the output. The sets hold pointers, so the outlines must outlive the call.
 */
#include "slicing/supports/SupportDrawings.h"

#include <fstream>

void drawSupportSets(const std::string& fileName, const std::vector<SupportDrawingSet>& sets)
{
    // Append mode adds a further complete svg element when the name is used again, and earlier
    // pictures stay in the file.
    std::ofstream file(fileName, std::ios::app);
    if (!file)
        return;
    file << "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";
    for (const SupportDrawingSet& set : sets) {
        // A null entry is skipped here, so callers may pass sets that do not exist.
        if (!set.paths)
            continue;
        for (const ClipperLib::Path& path : *set.paths) {
            if (path.empty())
                continue;
            file << "<path fill=\"none\" ";
            // The first point is the move command and the rest are lines; Z closes the loop, so
            // the first point is not repeated at the end.
            file << "d=\"M" << path[0].X << " " << path[0].Y << " ";
            for (size_t k = 1; k < path.size(); ++k)
                file << " L " << path[k].X << " " << path[k].Y;
            file << " Z\" stroke=\"" << set.colour << "\" stroke-width=\"50\" />\n";
        }
    }
    file << "</svg>\n";
}

void drawOverhangs(const std::string& name, const ClipperLib::Paths& upper,
                   const ClipperLib::Paths& lower, const ClipperLib::Paths& grown,
                   const ClipperLib::Paths& overhang)
{
    drawSupportSets(name + ".svg",
                    {{&upper, "red"}, {&lower, "blue"}, {&grown, "green"}, {&overhang, "black"}});
}

void drawFourSetsSigned(const std::string& prefix, int64_t index, const ClipperLib::Paths& a,
                        const ClipperLib::Paths& b, const ClipperLib::Paths& c,
                        const ClipperLib::Paths& d)
{
    drawSupportSets(prefix + "_" + std::to_string(index) + ".svg",
                    {{&a, "red"}, {&b, "blue"}, {&c, "green"}, {&d, "black"}});
}

void drawFourSetsUnsigned(const std::string& prefix, uint64_t index, const ClipperLib::Paths& a,
                          const ClipperLib::Paths& b, const ClipperLib::Paths& c,
                          const ClipperLib::Paths& d)
{
    // Green and blue are swapped here compared with the signed variant: b is green and c is blue.
    drawSupportSets(prefix + "_" + std::to_string(index) + ".svg",
                    {{&a, "red"}, {&b, "green"}, {&c, "blue"}, {&d, "black"}});
}

void drawFourSets(const std::string& prefix, int64_t index, const ClipperLib::Paths& a,
                  const ClipperLib::Paths& b, const ClipperLib::Paths& c,
                  const ClipperLib::Paths& d)
{
    drawSupportSets(prefix + std::to_string(index) + ".svg",
                    {{&a, "red"}, {&b, "blue"}, {&c, "green"}, {&d, "black"}});
}

void drawUserSelection(int64_t index, const ClipperLib::Paths& selection)
{
    drawSupportSets("output/GenerateUserSelection_" + std::to_string(index) + ".svg",
                    {{&selection, "red"}});
}

void drawFullUserSelection(int64_t index, const std::vector<const ClipperLib::Paths*>& sets)
{
    static const char* const colours[] = {"blue", "green", "red", "black", "pink", "brown"};
    std::vector<SupportDrawingSet> drawn;
    // The limit of six matches the colour table, and further sets are not drawn. Colours go by
    // position, so a null set still uses up its own.
    for (size_t k = 0; k < sets.size() && k < 6; ++k)
        drawn.push_back({sets[k], colours[k]});
    drawSupportSets("output/GenerateFUserSelection_" + std::to_string(index) + ".svg", drawn);
}
