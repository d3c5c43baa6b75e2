#pragma once

// Shows the hourglass pointer for its lifetime; it is restored on every way out.
class Hourglass
{
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};
