// Small trigger scenes for the physics tests: one fixed step per frame and a log of overlap calls.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace mw::test {

// Writes "self+other" on enter, "self=other" on stay and "self-other" on exit.
class OverlapRecorder : public Component {
public:
    explicit OverlapRecorder(std::vector<std::string>& out) : out_(out) {}
    void OnTriggerEnter2D(Collider2D& o) override { out_.push_back(object().name + "+" + o.object().name); }
    void OnTriggerStay2D(Collider2D& o) override { out_.push_back(object().name + "=" + o.object().name); }
    void OnTriggerExit2D(Collider2D& o) override { out_.push_back(object().name + "-" + o.object().name); }

private:
    std::vector<std::string>& out_;
};

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        backend.frameSeconds = 0.02;  // exactly one fixed step per frame
    }

    Object& Circle(const std::string& name, Vec2 at, float radius, int layer = 0) {
        Object& o = Place(name, at, layer);
        o.Add<CircleCollider2D>(radius);
        o.Add<OverlapRecorder>(events);
        return o;
    }
    Object& Box(const std::string& name, Vec2 at, Vec2 size, int layer = 0) {
        Object& o = Place(name, at, layer);
        o.Add<BoxCollider2D>(size);
        o.Add<OverlapRecorder>(events);
        return o;
    }
    static Rigidbody2D& Moving(Object& o, Vec2 velocity) {
        auto& rb = o.Add<Rigidbody2D>();
        rb.velocity = velocity;
        return rb;
    }
    // Runs one frame (one physics step) and returns its overlap calls, sorted.
    std::vector<std::string> Step() {
        events.clear();
        Frames(1);
        std::vector<std::string> out = events;
        std::sort(out.begin(), out.end());
        return out;
    }

    std::vector<std::string> events;

private:
    static Object& Place(const std::string& name, Vec2 at, int layer) {
        Object& o = CreateObject(name);
        o.transform.localPosition = {at.x, at.y, 0};
        o.layer = layer;
        return o;
    }
};

using Calls = std::vector<std::string>;

}  // namespace mw::test
