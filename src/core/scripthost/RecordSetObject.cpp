/*
 * Gives programs the members of a record set: navigation, editing, field access and search. A call
 * is tried first against the members that need the object itself, then against the kMembers table;
 * a property read takes the same path with no arguments. FieldList and the FieldObjects handed out
 * refer to the same borrowed RecordSet and hold no row of their own, so moving the set changes
 * what they read. Names are matched exactly against lower-case literals.
 */
#include "core/scripthost/RecordSetObject.h"

#include "core/data/RecordSet.h"
#include "core/script/Operators.h"
#include "core/script/ScriptArray.h"
#include "core/script/ScriptError.h"
#include "core/scripthost/FieldObject.h"
#include "core/scripthost/HostError.h"
#include "core/scripthost/VariantConversion.h"

namespace orvane::script {

namespace {

using Args = std::vector<Value>;

// Fields[i] of a record set.
class FieldList : public ScriptObject {
public:
    explicit FieldList(RecordSet& set) : set_(set) {}
    QString className() const override { return QStringLiteral("TFields"); }
    Value get(const QString& name) override
    {
        if (name == QLatin1String("count"))
            return Value(qint64(set_.fieldCount()));
        unknownMember(name);
    }
    Value getIndexed(const std::vector<Value>& index) override
    {
        // Indexes count from 0. The range is checked on the 64-bit value, before the cast to int,
        // so 4294967296 is refused instead of being cut down to 0.
        const qint64 i = index.at(0).toInteger();
        if (i < 0 || i >= set_.fieldCount())
            throw ScriptError(QStringLiteral("List index out of bounds (%1)").arg(i),
                              QStringLiteral("ERangeError"));
        return Value(std::make_shared<FieldObject>(set_, int(i)));
    }

private:
    RecordSet& set_;
};

// One row of kMembers. run is a plain function pointer, so its lambda cannot capture anything and
// gets the record set as an argument.
struct Member {
    const char* name;
    int minArgs;
    int maxArgs;
    Value (*run)(RecordSet& set, Args& args);
};

// Members that need only the record set; FieldByName, FindField, Fields and
// Locate are handled by the object itself.
const Member kMembers[] = {
    {"first", 0, 0, [](RecordSet& s, Args&) { return s.first(), Value(); }},
    {"next", 0, 0, [](RecordSet& s, Args&) { return s.next(), Value(); }},
    {"prior", 0, 0, [](RecordSet& s, Args&) { return s.prior(), Value(); }},
    {"last", 0, 0, [](RecordSet& s, Args&) { return s.last(), Value(); }},
    {"edit", 0, 0, [](RecordSet& s, Args&) { return s.edit(), Value(); }},
    {"append", 0, 0, [](RecordSet& s, Args&) { return s.append(), Value(); }},
    {"insert", 0, 0, [](RecordSet& s, Args&) { return s.insert(), Value(); }},
    {"post", 0, 0, [](RecordSet& s, Args&) { return s.post(), Value(); }},
    {"delete", 0, 0, [](RecordSet& s, Args&) { return s.remove(), Value(); }},
    {"cancel", 0, 0, [](RecordSet& s, Args&) { return s.cancel(), Value(); }},
    {"eof", 0, 0, [](RecordSet& s, Args&) { return Value(s.eof()); }},
    {"bof", 0, 0, [](RecordSet& s, Args&) { return Value(s.bof()); }},
    {"recordcount", 0, 0, [](RecordSet& s, Args&) { return Value(qint64(s.rowCount())); }},
    {"recno", 0, 0, [](RecordSet& s, Args&) { return Value(qint64(s.position() + 1)); }},
    {"isempty", 0, 0, [](RecordSet& s, Args&) { return Value(s.isEmpty()); }},
    {"fieldcount", 0, 0, [](RecordSet& s, Args&) { return Value(qint64(s.fieldCount())); }},
    {"active", 0, 0, [](RecordSet& s, Args&) { return Value(s.hasFields()); }},
    {"changecount", 0, 0, [](RecordSet& s, Args&) { return Value(qint64(s.changeCount())); }},
};

// Returns a pointer into the static table, or null for an unknown name, which call turns into an
// error.
const Member* member(const QString& name)
{
    for (const Member& m : kMembers)
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// Letter case is ignored only when both sides are strings; other pairs, such as a number and a
// text, are left to Operators::equals.
bool sameValue(const Value& a, const Value& b, bool caseInsensitive)
{
    if (caseInsensitive && a.isString() && b.isString())
        return a.string().compare(b.string(), Qt::CaseInsensitive) == 0;
    return Operators::equals(a, b);
}

}  // namespace

Value RecordSetObject::get(const QString& name)
{
    return asHostCall([&]() -> Value {
        if (name == QLatin1String("fields"))
            return Value(std::make_shared<FieldList>(set_));
        // Makes a member read without parentheses, such as fcds.Eof, run the same code as
        // fcds.Eof().
        Args none;
        return call(name, none);
    });
}

Value RecordSetObject::call(const QString& name, Args& args)
{
    return asHostCall([&]() -> Value {
        // The argument count is part of the match. FieldByName with two arguments falls through to
        // the table, which has no such row, and so is reported as an unknown member rather than a
        // wrong count.
        if (name == QLatin1String("fieldbyname") && args.size() == 1)
            return fieldByName(args[0], true);
        if (name == QLatin1String("findfield") && args.size() == 1)
            return fieldByName(args[0], false);
        if (name == QLatin1String("locate") && (args.size() == 2 || args.size() == 3))
            return Value(locate(args));
        const Member* m = member(name);
        if (!m)
            unknownMember(name);
        if (int(args.size()) < m->minArgs || int(args.size()) > m->maxArgs)
            throw ScriptError(QStringLiteral("Wrong number of arguments for %1").arg(name));
        return m->run(set_, args);
    });
}

Value RecordSetObject::fieldByName(const Value& name, bool required)
{
    const QString text = name.toString();
    // FieldByName leaves an unknown name to requireField; FindField gets a negative index instead
    // and answers Null, which a program can test for.
    const int index = required ? set_.requireField(text) : set_.fieldIndex(text);
    if (index < 0)
        return Value::null();
    return Value(std::make_shared<FieldObject>(set_, index));
}

bool RecordSetObject::locate(Args& args)
{
    // "hn; vn" yields two fields, as the blanks around each name are trimmed below.
    const QStringList names = args[0].toString().split(QLatin1Char(';'));
    std::vector<int> fields;
    for (const QString& n : names)
        fields.push_back(set_.requireField(n.trimmed()));
    std::vector<Value> wanted;
    // A value that is not an array counts as a list of one, so "hn; vn" with a single value fails
    // the size check below.
    if (ScriptArray* array = args[1].array())
        wanted = array->items();
    else
        wanted.push_back(args[1]);
    if (wanted.size() != fields.size())
        throw ScriptError(QStringLiteral("Locate needs one value per field"));
    bool caseInsensitive = false;
    if (args.size() > 2) {
        // Only an array of options is looked at, and only an element equal to 1 has an effect;
        // others are ignored.
        if (ScriptArray* options = args[2].array())
            for (const Value& o : options->items())
                caseInsensitive = caseInsensitive || o.toInteger() == 1;
    }
    // Scans from the first row, whatever the current one is. valueAt takes the row as an argument,
    // so the set is moved only on a match, and a failed search leaves the program on the row it
    // was on.
    for (int row = 0; row < set_.rowCount(); ++row) {
        bool all = true;
        // Stops comparing a row at its first field that differs.
        for (std::size_t i = 0; i < fields.size() && all; ++i)
            all = sameValue(fromVariant(set_.valueAt(row, fields[i])), wanted[i], caseInsensitive);
        if (all) {
            set_.moveTo(row);
            return true;
        }
    }
    return false;
}

Value RecordSetObject::getIndexed(const std::vector<Value>& index)
{
    // The index is always taken as a field name: fcds[0] looks for a field called "0", unlike
    // Fields[0].
    return asHostCall(
        [&]() -> Value { return fromVariant(set_.value(set_.requireField(index.at(0).toString()))); });
}

void RecordSetObject::setIndexed(const std::vector<Value>& index, const Value& value)
{
    asHostCall([&] {
        // The field is resolved first because its type decides how the value is converted.
        const int field = set_.requireField(index.at(0).toString());
        set_.setValue(field, toVariant(value, set_.field(field).type));
    });
}

}  // namespace orvane::script
