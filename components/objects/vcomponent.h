#pragma once

#include "components/objects/vobject.h"

namespace vesk {

// An object listed in the registry that may raise events: the direct base of
// the non-visual kinds (sound, timer, property motion, HTTP) and of controls.
class TVeskComponent : public TVeskObject {
public:
    using TVeskObject::TVeskObject;
    // The component's waiting events go with it.
    ~TVeskComponent() override;

    bool IsPendingDestruction() const;
    // Deferred destruction: the registry destroys the component at the end of
    // the frame's update pass; until then it has no name and is not saved.
    void MarkForDestruction();
    // One frame of the registry's update pass; true asks to be destroyed.
    virtual bool Update(std::int32_t /*elapsedMs*/) { return false; }

    // The play state of the kinds that play (sounds, videos, menus): 0
    // running, 1 starting (fading in, opening), 2 stopped, 3 ending (fading
    // out, closing). Other kinds report 2 and ignore requests.
    virtual int PlayState() const { return 2; }
    virtual void SetPlayState(int /*request*/) {}
    // Starts again from the beginning (the MediaPlay command).
    virtual void Replay() {}

protected:
    friend class TVeskBaseList;
    // Queues the page an event property names, unless it is empty. With
    // once set, nothing is queued while an entry with the same sender and
    // code is still waiting.
    void RaiseEvent(const std::string& page, int code, std::vector<std::string> args = {}, bool once = true);
};

}  // namespace vesk
