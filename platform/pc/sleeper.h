#pragma once
// How the console runtime's Delay passes time: really in the terminal,
// recorded without sleeping in tests.

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void Sleep(unsigned milliseconds) = 0;
};

class RealSleeper : public Sleeper {
 public:
  void Sleep(unsigned milliseconds) override;
};
