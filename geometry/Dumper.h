#pragma once

// Something that can print itself to standard output.
class Dumper {
public:
    virtual ~Dumper() = default;
    virtual void dump() = 0;
};
