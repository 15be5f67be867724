#pragma once

// Something that can write itself to the log, at debug level.
class Dumper {
public:
    virtual ~Dumper() = default;
    virtual void dump() = 0;
};
