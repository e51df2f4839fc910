#include "ucGifView/ComposedRows.h"

#include <algorithm>
#include <cstddef>

void ComposedRows::reset(int rows)
{
    kept_.assign(static_cast<std::size_t>(std::max(rows, 0)), 0);
    drawn_.clear();
    keepAll_ = false;
}

std::vector<std::uint8_t>& ComposedRows::startWanting()
{
    wanted_.assign(kept_.size(), keepAll_ ? 1 : 0);
    return wanted_;
}

const std::vector<std::uint8_t>* ComposedRows::keepWanted()
{
    if (keepAll_)
        std::fill(wanted_.begin(), wanted_.end(), 1);
    fresh_.resize(kept_.size());
    bool anyFresh = false;
    for (std::size_t y = 0; y < kept_.size(); ++y) {
        fresh_[y] = wanted_[y] != 0 && kept_[y] == 0;
        anyFresh = anyFresh || fresh_[y] != 0;
    }
    kept_.swap(wanted_);
    return anyFresh && !drawn_.empty() ? &fresh_ : nullptr;
}

void ComposedRows::frameDrawn(int frame, int frames)
{
    if (frame == 1) {
        drawn_.assign(1, 1);
        keepAll_ = false;
        return;
    }
    // Drawing the frame just drawn again leaves every pixel as it was; and with every row kept
    // nothing is ever replayed.
    if (keepAll_ || drawn_.empty() || drawn_.back() == frame)
        return;
    drawn_.push_back(frame);
    // A playing animation draws each frame once between two frame 1s; frames chosen out of
    // order can make the record as long as anyone likes, and bringing rows up to date as slow.
    if (drawn_.size() > 2 * static_cast<std::size_t>(std::max(frames, 1)) + 2)
        keepAll_ = true;
}

void ComposedRows::flipRows()
{
    std::reverse(kept_.begin(), kept_.end());
}
