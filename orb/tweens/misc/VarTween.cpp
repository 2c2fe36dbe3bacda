/*
 * Implements the field tween. tween stores the target and the values record, starts the timer, and
 * resolves each key, possibly a dotted path, to a holder object and a last field name, keeping the
 * end value in range. On the first update past the delay, setStartValues reads each field once and
 * turns range into end minus start. Every later update writes start + range * scale back through
 * Reflect.
 */
#include "orb/tweens/misc/VarTween.h"

#include <cmath>

#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::tweens::misc {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The values record's entry under the whole path, dots and all.
runtime::Dynamic endValueOf(const runtime::Dynamic& values, const std::string& path) {
    // A record is looked up by the full key, so "scale.x" is a single entry, not a nested record.
    if (values.isRecord()) return values.asRecord().get(path);
    // Any other values object is read through reflection under the same full name.
    return runtime::Reflect::field(values, path);
}

}  // namespace

void VarTween::construct(OrbTweenOptionsRef options, std::shared_ptr<OrbTweenManager> manager_) {
    // The base resets timing and options; the tween has no target until tween is called.
    OrbTween::construct(std::move(options), std::move(manager_));
    _object = nullptr;
    _properties = nullptr;
    _propertyInfos.clear();
}

std::shared_ptr<VarTween> VarTween::tween(const runtime::Dynamic& object, const runtime::Dynamic& values,
                                          double duration_) {
    _object = object;
    _properties = values;
    _propertyInfos.clear();
    duration = duration_;
    // start runs before initializeVars, so a bad path throws after the tween is already active,
    // and OrbTweenManager::tween never reaches its add.
    start();
    initializeVars();
    return std::static_pointer_cast<VarTween>(shared_from_this());
}

void VarTween::initializeVars() {
    if (!runtime::Reflect::isObject(_properties))
        throw runtime::Exception(
            "Unsupported properties container - use an object containing key/value pairs.");
    for (const std::string& path : runtime::Reflect::fields(_properties)) {
        runtime::Dynamic target = _object;
        std::size_t from = 0;
        // Example: for "scale.x" the loop runs once, following "scale" from the object, and "x" is
        // left as the field; a key without dots keeps the object itself as holder.
        for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', from)) {
            const std::string part = path.substr(from, dot - from);
            target = runtime::Reflect::field(target, part);
            // Each intermediate part must be an object; the last part is checked only when start
            // values are read.
            if (!runtime::Reflect::isObject(target))
                throw runtime::Exception("The object does not have the property " + quoted(part) + " in " +
                                         quoted(path));
            from = dot + 1;
        }
        VarTweenProperty info;
        info.object = target;
        info.field = path.substr(from);
        // range holds the end value until setStartValues subtracts the start from it.
        info.range = endValueOf(_properties, path).toNumber();
        _propertyInfos.push_back(std::move(info));
    }
}

void VarTween::setStartValues() {
    for (auto& info : _propertyInfos) {
        const runtime::Dynamic value = runtime::Reflect::field(info.object, info.field);
        if (value.isNull())
            throw runtime::Exception("The object does not have the property " + quoted(info.field));
        const double start = value.toNumber();
        if (std::isnan(start))
            throw runtime::Exception("The property " + quoted(info.field) + " is not numeric.");
        info.startValue = start;
        info.range -= start;
    }
}

void VarTween::update(double elapsed) {
    const double delay = executions > 0 ? loopDelay : startDelay;
    if (delay > _secondsSinceStart) {
        OrbTween::update(elapsed);
        return;
    }
    // A NaN start in the first entry marks that start values are not read yet; they are read once,
    // on the first update past the delay.
    if (!_propertyInfos.empty() && std::isnan(_propertyInfos[0].startValue)) setStartValues();
    OrbTween::update(elapsed);
    // The finishing step leaves the tween active, so the final values, at scale 0 or 1, are
    // written as well.
    if (!active) return;
    // By index: a setter or a callback may destroy the tween meanwhile.
    for (std::size_t i = 0; i < _propertyInfos.size(); ++i) {
        // holder and field are copied out before the write, because a setter that destroys the
        // tween clears _propertyInfos; the size check then ends the loop.
        const runtime::Dynamic holder = _propertyInfos[i].object;
        const std::string field = _propertyInfos[i].field;
        // Example: start 10, end 50 and scale 0.25 give 10 + 40 * 0.25 = 20.
        const double value = _propertyInfos[i].startValue + _propertyInfos[i].range * scale;
        runtime::Reflect::setField(holder, field, runtime::Dynamic(value));
    }
}

void VarTween::destroy() {
    OrbTween::destroy();
    _object = nullptr;
    _properties = nullptr;
    _propertyInfos.clear();
}

RUNTIME_REGISTRATION(orb_tweens_misc_VarTween) {
    runtime::Type::define<VarTween>("orb.tweens.misc.VarTween");
}

}  // namespace orb::tweens::misc
