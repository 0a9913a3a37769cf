/*
 * Fills templates from JSON objects and compares the resulting text or the reported problem with
 * what is expected. The first test covers the plain and the json slots row by row; the second
 * feeds a filled json slot back through Qt's JSON parser and expects the value it started from.
 * Most of the values are written as JSON source and turned into objects by one helper.
 */
#include "webtemplate.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

class TestWebTemplate : public QObject
{
    Q_OBJECT

private slots:
    void fillsSlots_data();
    void fillsSlots();
    void jsonSlotReadsBackAsItsValue_data();
    void jsonSlotReadsBackAsItsValue();
};

// Text that does not parse yields an empty object, not an error, so a slip in a row's JSON shows
// up as a slot without a value.
static QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

void TestWebTemplate::fillsSlots_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QJsonObject>("values");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("problem");

    QTest::newRow("text in an element and in either quoted attribute")
        << "<p title=\"{{t}}\" lang='{{t}}'>{{t}}</p>" << object(R"({"t": "<b> & \"c\" 'd'"})")
        << "<p title=\"&lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;\" lang='&lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;'>"
           "&lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;</p>"
        << "";
    QTest::newRow("numbers, whole and not") << "{{w}}x{{h}} at {{rate}}" << object(R"({"w": 1024, "h": 768, "rate": 29.97})")
                                            << "1024x768 at 29.97" << "";
    QTest::newRow("blanks inside the braces") << "[{{ t }}|{{json  t }}]" << object(R"({"t": "x"})") << "[x|\"x\"]"
                                              << "";
    QTest::newRow("a string cannot end its script element")
        << "<script>{{json d}}</script>" << object(R"({"d": {"s": "</script><!-- & \u2028"}})")
        << "<script>{\"s\":\"\\u003c/script\\u003e\\u003c!-- \\u0026 \\u2028\"}</script>" << "";
    QTest::newRow("what is no slot stays as it is") << "{{}} {{ 1x }} {{json 2}} {t} }}" << object(R"({"t": "x"})")
                                                    << "{{}} {{ 1x }} {{json 2}} {t} }}" << "";
    // Slot t could be filled, yet the text comes back empty: one bad slot discards the whole page.
    QTest::newRow("a slot without a value") << "a {{t}} {{u}}" << object(R"({"t": "x"})") << "" << "slot u has no value";
    QTest::newRow("data in a text slot") << "{{d}}" << object(R"({"d": [1]})") << "" << "slot d takes text or a number";
}

void TestWebTemplate::fillsSlots()
{
    QFETCH(QString, page);
    QFETCH(QJsonObject, values);
    QFETCH(QString, filled);
    QFETCH(QString, problem);
    const FilledTemplate result = fillTemplate(page, values);
    QCOMPARE(result.text, filled);
    // An empty string is contained in every string, so a row that expects no problem needs the
    // exact comparison.
    if (problem.isEmpty())
        QCOMPARE(result.problem, QString());
    else
        QVERIFY2(result.problem.contains(problem), qPrintable(result.problem));
}

void TestWebTemplate::jsonSlotReadsBackAsItsValue_data()
{
    QTest::addColumn<QJsonObject>("data");
    // The entities must come back letter for letter, and the line breaks have to survive as JSON
    // escapes.
    QTest::newRow("a caption file") << QJsonObject{{"captions", "WEBVTT\n\n1\n00:00:01.000 --> 00:00:02.500\n"
                                                                "Hours &amp; &lt;rates&gt;\nsecond line\n"}};
    QTest::newRow("every kind of value") << object(R"({"a": [1, 2.5, true, null, "é ü \t"], "o": {"k": "</SCRIPT>"}})");
}

// Whatever the values, the filled script element holds no "<" and reads back
// as the same JSON.
void TestWebTemplate::jsonSlotReadsBackAsItsValue()
{
    QFETCH(QJsonObject, data);
    const FilledTemplate result = fillTemplate(QStringLiteral("{{json data}}"), {{QStringLiteral("data"), data}});
    QCOMPARE(result.problem, QString());
    QVERIFY(!result.text.contains(QLatin1Char('<')));
    QCOMPARE(QJsonDocument::fromJson(result.text.toUtf8()).object(), data);
}

QTEST_GUILESS_MAIN(TestWebTemplate)
#include "tst_webtemplate.moc"
