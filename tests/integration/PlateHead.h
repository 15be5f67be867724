#pragma once

// The print head over one bed as the files of a plate run one after another: which object
// printed each 1 mm cell up to which height, and the moves that would hit an object other
// than the one being printed. The head is a nozzle under a body of `clearanceMm` radius that
// reaches up without end; the printer keeps its position from one file to the next.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/GCodeReader.h"

namespace platehead {

struct Findings {
    // "file F line N": moves below the printed height of a cell of another object
    std::vector<std::string> throughOther;
    // extrusions at or below what another object printed in the same cell
    std::vector<std::string> onOther;
    // travels within the clearance of another object's cell, below that cell's top
    std::vector<std::string> nearOther;
    // homings of Z while something stands on the bed
    std::vector<std::string> homesZOnPrinted;

    static std::string first(const std::vector<std::string>& list)
    {
        std::string text;
        for (size_t i = 0; i < list.size() && i < 5; ++i)
            text += " [" + list[i] + "]";
        return text;
    }
};

class Plate {
public:
    explicit Plate(double clearanceMm) : clearance_(clearanceMm) {}

    // Follows one file; `report` is the reader's for the same text (its extrusions and slice
    // blocks). `object` is the object the whole file prints, or -1 to take it from the
    // slice blocks' instance numbers (one file of every instance).
    void follow(const std::string& text, const gcodereader::Report& report, int fileIndex,
                int object)
    {
        std::set<int> extruding;
        for (const gcodereader::Extrusion& e : report.extrusions)
            extruding.insert(e.line);
        size_t block = 0;
        int current = object;
        std::istringstream in(text);
        int lineNo = 0;
        for (std::string raw; std::getline(in, raw);) {
            ++lineNo;
            if (object < 0) {
                while (block < report.blocks.size() && report.blocks[block].line <= lineNo)
                    current = int(report.blocks[block++].instance);
            }
            const std::string where =
                "file " + std::to_string(fileIndex) + " line " + std::to_string(lineNo);
            std::istringstream words(raw.substr(0, raw.find(';')));
            std::string command;
            if (!(words >> command))
                continue;
            double nx = x_, ny = y_, nz = z_;
            bool hasE = false, namesX = false, namesY = false, namesZ = false;
            for (std::string w; words >> w;) {
                double v = 0.0;
                const bool number = w.size() >= 2 && gcodereader::detail::parseNumber(w.substr(1), v);
                if (w[0] == 'X') namesX = true, nx = number ? (absolute_ ? v : x_ + v) : 0.0;
                if (w[0] == 'Y') namesY = true, ny = number ? (absolute_ ? v : y_ + v) : 0.0;
                if (w[0] == 'Z') namesZ = true, nz = number ? (absolute_ ? v : z_ + v) : 0.0;
                if (w[0] == 'E') hasE = true;
            }
            if (command == "G90") {
                absolute_ = true;
            } else if (command == "G91") {
                absolute_ = false;
            } else if (command == "G28") {
                const bool all = !namesX && !namesY && !namesZ;
                if (all || namesX) x_ = 0.0;
                if (all || namesY) y_ = 0.0;
                if (all || namesZ) {
                    if (!cells_.empty())
                        findings.homesZOnPrinted.push_back(where);
                    z_ = 0.0;
                }
            } else if (command == "G92") {
                if (namesZ) z_ = nz;
            } else if (command == "G0" || command == "G1") {
                move(nx, ny, nz, extruding.count(lineNo) > 0, !hasE, current, where);
            }
        }
    }

    Findings findings;

private:
    using Heights = std::map<int, double>; // object -> printed height, mm

    void move(double nx, double ny, double nz, bool extrusion, bool travel, int current,
              const std::string& where)
    {
        const bool planar = nx != x_ || ny != y_;
        if (current != guardObject_ || guardDirty_)
            buildGuard(current);
        const int steps = 1 + static_cast<int>(std::hypot(nx - x_, ny - y_) / 0.5);
        const double low = std::min(z_, nz);
        bool through = false, on = false, near = false;
        std::vector<int64_t> path;
        for (int i = 0; i <= steps; ++i)
            path.push_back(gcodereader::cellKey(x_ + (nx - x_) * i / steps, y_ + (ny - y_) * i / steps));
        for (int64_t cell : path) {
            const auto found = cells_.find(cell);
            if (found != cells_.end())
                for (const auto& [owner, height] : found->second) {
                    if (owner == current)
                        continue;
                    through = through || low < height - 1e-6;
                    on = on || (extrusion && nz <= height + 1e-6);
                }
            const auto guarded = guard_.find(cell);
            near = near || (travel && planar && guarded != guard_.end() && low < guarded->second - 1e-6);
        }
        if (through) findings.throughOther.push_back(where);
        if (on) findings.onOther.push_back(where);
        if (near) findings.nearOther.push_back(where);
        if (extrusion)
            for (int64_t cell : path) {
                double& h = cells_[cell][current];
                h = std::max(h, nz);
            }
        // what this object prints never guards against itself
        x_ = nx, y_ = ny, z_ = nz;
    }

    // The other objects' cells widened by the clearance, each at the top it guards.
    void buildGuard(int current)
    {
        guard_.clear();
        guardObject_ = current;
        guardDirty_ = false;
        const int reach = static_cast<int>(std::ceil(std::max(clearance_, 0.0)));
        for (const auto& [key, heights] : cells_) {
            double top = 0.0;
            for (const auto& [owner, height] : heights)
                if (owner != current)
                    top = std::max(top, height);
            if (top <= 0.0)
                continue;
            const uint64_t k = static_cast<uint64_t>(key);
            const int64_t cx = static_cast<int32_t>(static_cast<uint32_t>(k >> 32));
            const int64_t cy = static_cast<int32_t>(static_cast<uint32_t>(k & 0xFFFFFFFFull));
            for (int dx = -reach; dx <= reach; ++dx)
                for (int dy = -reach; dy <= reach; ++dy) {
                    // the nearest points of the two cells
                    const double gx = std::max(0, std::abs(dx) - 1), gy = std::max(0, std::abs(dy) - 1);
                    if (std::hypot(gx, gy) >= clearance_)
                        continue;
                    double& h = guard_[gcodereader::cellKey(double(cx + dx), double(cy + dy))];
                    h = std::max(h, top);
                }
        }
    }

    double clearance_;
    double x_ = 0.0, y_ = 0.0, z_ = 0.0; // mm, where the head is
    bool absolute_ = true;
    std::unordered_map<int64_t, Heights> cells_;
    std::unordered_map<int64_t, double> guard_;
    int guardObject_ = -2;
    bool guardDirty_ = true;
};

} // namespace platehead
