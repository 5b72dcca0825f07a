// The calibration keywords VREFSET and VREFGET, run as programs over a
// device file system.
#include "RunFixture.h"

#include "hardware/DeviceCalibration.h"
#include "values/QelArray.h"

namespace {

class VrefKeywords : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // Creates the dev folder, without which the calibration file cannot be written.
        fs.write("dev/keep", "");
    }

    void Run(const std::string& source)
    {
        Build(source);
        app->Run();
    }

    std::vector<double> Elements(const char* name)
    {
        QelPtr value;
        EXPECT_TRUE(app->SearchPrivPub(name, value)) << name;
        std::vector<double> elements;
        const QelArray* array = IsArray(value);
        // A value that is not an array gives an empty list, which then fails the caller's
        // comparison.
        for (uint32_t i = 0; array && i < array->Size(); ++i)
            elements.push_back(array->GetDouble(i));
        return elements;
    }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> texts;
        // Cuts the seven characters of "ERROR: " and joins the report's second line, if there is
        // one, after a bar.
        for (const auto& report : reports)
            texts.push_back(report.front().substr(7) + (report.size() > 1 ? " | " + report[1] : ""));
        return texts;
    }
};

TEST_F(VrefKeywords, SevenValuesGoToTheFileAndComeBack)
{
    Run(":DOUBLE in[7] {1 2 3 4 5 6 7} :DOUBLE out[7] {0 0 0 0 0 0 0}\n"
        ":FCT main { in VREFSET out VREFGET }");
    // The single 0 is the result of VREFSET; VREFGET leaves no number.
    EXPECT_EQ(Numbers(), std::vector<long>{0});
    EXPECT_EQ(Elements("out"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
    vcal_params_t stored{};
    // Reads the file without going through VREFGET, so that two matching mistakes in the keywords
    // could not cancel out. The 7 in the last member also shows the order of the array.
    vcal_params_get(&stored);
    EXPECT_EQ(stored.v8_2min, 7.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(VrefKeywords, ShortArraysAreReportedAndNothingBeyondThemIsTouched)
{
    // Starts from a complete file, so that kept values can be told from written ones: 10, 20 and
    // 30 replace the first three, and v8_1max keeps its 4.
    const vcal_params_t before{1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(vcal_params_set(&before), 0);
    // Three values of room: they are written, the file keeps the rest; two
    // values of room receive the first two.
    Run(":DOUBLE in[3] {10 20 30} :DOUBLE out[2] {0}\n"
        ":FCT main { in VREFSET out VREFGET }");
    EXPECT_EQ(Numbers(), std::vector<long>{0});
    // One report from each keyword. Neither ends the program: VREFGET still runs after VREFSET has
    // complained.
    EXPECT_EQ(Errors(), (std::vector<std::string>(2, "Array size too small | Details: Min size is 7")));
    vcal_params_t stored{};
    vcal_params_get(&stored);
    EXPECT_EQ(stored.v5ref, 10.0);
    EXPECT_EQ(stored.v12min, 30.0);
    EXPECT_EQ(stored.v8_1max, 4.0);
    EXPECT_EQ(Elements("out"), (std::vector<double>{10, 20}));
}

TEST_F(VrefKeywords, WithoutAFileTheOutputRangesAreRead)
{
    // Nothing has written a calibration file here, so VREFGET supplies the values itself.
    Run(":DOUBLE out[7] {0 0 0 0 0 0 0} :FCT main { out VREFGET }");
    EXPECT_EQ(Elements("out"), (std::vector<double>{5000, 5000, -5000, 5000, 0, 5000, -5000}));
}

TEST_F(VrefKeywords, AnythingButADoubleArrayEndsTheProgram)
{
    AnswerMessage();   // "QEL Program Halted"
    // The array has the right size and only its element type is wrong. That is fatal, while a
    // short array is only reported.
    Run(":FLOAT in[7] {1 2 3 4 5 6 7} :FCT main { in VREFSET }");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(types[0], rtFatal);
    EXPECT_EQ(reports[0].front(), "ERROR: DOUBLE array required");
}

}  // namespace
