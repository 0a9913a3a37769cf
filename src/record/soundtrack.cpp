/*
 * Runs one outside program to turn caption text into samples and another to join the finished
 * sound to a video. makeTrack drives the first half: for each cue it has speak run the voice and
 * readWav check and trim the result, asks paceFor whether a faster second reading is needed,
 * copies the samples into one silent buffer at the cue's place, and finally has wavFile wrap the
 * buffer. addSound works on files alone and needs that WAV already written to disk. Failures
 * travel back as text, in a problem field or as the returned string.
 */
#include "soundtrack.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

namespace soundtrack {

namespace {

// A program the recording runs ends with it, however the recording ends: an
// encoder left running after a kill would go on writing into a folder that
// the next run takes back as its own.
void endWithRecording(QProcess &process)
{
    // Taken before the fork, because the child compares its own parent's id with it.
    const pid_t parent = ::getpid();
    // This runs in the child between fork and exec; the death signal set here stays in force
    // across the exec.
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the recording died before prctl took effect, no signal would ever come. The child
        // then already has another parent, so it ends itself here.
        if (::getppid() != parent)
            ::_exit(127);
    });
}

// Samples quieter than this, at either end of what the voice wrote, are the
// silence it pads its speech with.
constexpr int Quiet = 200;

struct Speech
{
    QList<qint16> samples;
    QString problem;
};

// The samples of a WAV file of 16-bit mono PCM at SampleRate.
Speech readWav(const QByteArray &bytes)
{
    // Walks the chunks that follow the 12-byte RIFF header and returns at the first data chunk
    // after a valid format chunk; other chunks are stepped over.
    Speech out;
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        out.problem = QStringLiteral("the voice wrote no WAV file");
        return out;
    }
    bool formatSeen = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(d + at + 4);
        const qsizetype body = at + 8;
        // Checked before any byte of the chunk is read, so the reads below stay inside the file's
        // bytes.
        if (size > quint32(bytes.size() - body)) {
            out.problem = QStringLiteral("the voice wrote a WAV file cut short");
            return out;
        }
        if (id == "fmt " && size >= 16) {
            const quint16 format = qFromLittleEndian<quint16>(d + body);
            const quint16 channels = qFromLittleEndian<quint16>(d + body + 2);
            const quint32 rate = qFromLittleEndian<quint32>(d + body + 4);
            const quint16 bits = qFromLittleEndian<quint16>(d + body + 14);
            if (format != 1 || channels != 1 || rate != quint32(SampleRate) || bits != 16) {
                out.problem = QStringLiteral("the voice wrote %1 Hz, %2 channel(s), %3 bits, not %4 Hz mono 16-bit")
                                  .arg(rate)
                                  .arg(channels)
                                  .arg(bits)
                                  .arg(SampleRate);
                return out;
            }
            formatSeen = true;
        } else if (id == "data" && formatSeen) {
            out.samples.resize(size / 2);
            for (quint32 i = 0; i < size / 2; ++i)
                out.samples[i] = qFromLittleEndian<qint16>(d + body + 2 * i);
            // Only the speech: the voice's padding would delay it past the
            // moment its caption shows.
            const auto loud = [](qint16 s) { return std::abs(int(s)) >= Quiet; };
            // Finds the first and last loud samples. With loud samples from index 300 to 899,
            // first lies at 300 and crend() - last is 900, so 600 samples are kept. Quiet
            // stretches between loud samples stay. If nothing is loud the list ends up empty
            // without a problem, and the caption simply adds no sound.
            const auto first = std::find_if(out.samples.cbegin(), out.samples.cend(), loud);
            const auto last = std::find_if(out.samples.crbegin(), out.samples.crend(), loud);
            if (first == out.samples.cend())
                out.samples.clear();
            else
                out.samples = out.samples.mid(first - out.samples.cbegin(),
                                              (out.samples.crend() - last) - (first - out.samples.cbegin()));
            return out;
        }
        // RIFF pads a chunk of odd size with one byte that its size doesn't count: a chunk of 5
        // bytes takes up 6.
        at = body + size + (size & 1);
    }
    out.problem = QStringLiteral("the voice wrote a WAV file without sound");
    return out;
}

// Has the voice write its speech to the scratch file and reads it back. The pace is turned into a
// stretch of durations, its inverse: a pace of 1.25 gives 0.8000.
Speech speak(const QString &program, const QString &text, double pace, const QString &scratch)
{
    QProcess voice;
    endWithRecording(voice);
    // The text is handed over as one argument: no shell reads it.
    voice.start(program, {QStringLiteral("-voice"), QStringLiteral("slt"), QStringLiteral("--setf"),
                          QStringLiteral("duration_stretch=%1").arg(1.0 / pace, 0, 'f', 4), QStringLiteral("-t"),
                          text, QStringLiteral("-o"), scratch});
    // A program that cannot start, runs longer than a minute, crashes or returns a nonzero status
    // all count as failure; the kill ends one that is still running.
    if (!voice.waitForFinished(60000) || voice.exitStatus() != QProcess::NormalExit || voice.exitCode() != 0) {
        voice.kill();
        Speech failed;
        failed.problem = QStringLiteral("the voice program %1 failed: %2")
                             .arg(program, voice.errorString() + QLatin1Char(' ')
                                               + QString::fromLocal8Bit(voice.readAllStandardError()).trimmed());
        return failed;
    }
    QFile wav(scratch);
    if (!wav.open(QIODevice::ReadOnly)) {
        Speech failed;
        failed.problem = QStringLiteral("the voice wrote nothing to %1").arg(scratch);
        return failed;
    }
    return readWav(wav.readAll());
}

// Puts the 44-byte header in front of the samples, every number little-endian. The RIFF size
// leaves out the first 8 bytes of the file, hence 36 plus the data: 16000 samples make 32000 bytes
// of data and a RIFF size of 32036.
QByteArray wavFile(const QList<qint16> &samples)
{
    QByteArray bytes(44 + 2 * samples.size(), '\0');
    auto *d = reinterpret_cast<uchar *>(bytes.data());
    std::copy_n("RIFF", 4, bytes.data());
    qToLittleEndian<quint32>(quint32(36 + 2 * samples.size()), d + 4);
    std::copy_n("WAVEfmt ", 8, bytes.data() + 8);
    qToLittleEndian<quint32>(16, d + 16);
    qToLittleEndian<quint16>(1, d + 20); // PCM
    qToLittleEndian<quint16>(1, d + 22); // mono
    qToLittleEndian<quint32>(SampleRate, d + 24);
    qToLittleEndian<quint32>(SampleRate * 2, d + 28);
    qToLittleEndian<quint16>(2, d + 32);
    qToLittleEndian<quint16>(16, d + 34);
    std::copy_n("data", 4, bytes.data() + 36);
    qToLittleEndian<quint32>(quint32(2 * samples.size()), d + 40);
    for (qsizetype i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples.at(i), d + 44 + 2 * i);
    return bytes;
}

} // namespace

double paceFor(double speechSeconds, double availableSeconds)
{
    // Without this, a zero would be divided by, and a negative time would give a negative ratio
    // that clamps to 1, as if the speech fitted.
    if (availableSeconds <= 0)
        return FastestPace;
    // Speech of 3 s with 2.5 s to fill asks for 1.2, unless FastestPace is lower; speech shorter
    // than its time stays at 1 and is not slowed down.
    return std::clamp(speechSeconds / availableSeconds, 1.0, FastestPace);
}

Track makeTrack(const QString &voiceProgram, const QList<CaptionCue> &cues, double seconds)
{
    Track track;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        track.problem = QStringLiteral("cannot make a scratch folder for the voice: %1").arg(scratch.errorString());
        return track;
    }
    const QString wavPath = scratch.filePath(QStringLiteral("speech.wav"));
    // Starts as silence over the whole length, rounded up to a full sample, so gaps between
    // captions need no writing.
    QList<qint16> mix(qsizetype(std::ceil(seconds * SampleRate)), 0);
    for (const CaptionCue &cue : cues) {
        const QString text = spokenSentence(cue.lines);
        if (text.isEmpty())
            continue;
        // A cue from 2 s to 5 s leaves 2.75 s for speech. A cue shorter than the lead and tail
        // together gives a negative value, which paceFor and room below both allow for.
        const double available = cue.end - cue.start - LeadSeconds - TailSeconds;
        // The first reading is at the voice's own pace, since only its measured length tells
        // whether a faster one is needed. The second reading overwrites the same scratch file.
        Speech speech = speak(voiceProgram, text, 1.0, wavPath);
        const double natural = double(speech.samples.size()) / SampleRate;
        const double pace = paceFor(natural, available);
        if (speech.problem.isEmpty() && pace > 1.0)
            speech = speak(voiceProgram, text, pace, wavPath);
        // Covers both readings: a failed first one skips the second and arrives here with its
        // problem intact. One failed caption gives up the track, leaving wav empty.
        if (!speech.problem.isEmpty()) {
            track.problem = speech.problem;
            return track;
        }
        // For the cue from 2 s to 5 s, speech starts at sample 33600, which is 2.1 s.
        const qsizetype from = qsizetype(std::llround((cue.start + LeadSeconds) * SampleRate));
        const qsizetype room = std::max<qsizetype>(0, qsizetype(std::floor(std::max(0.0, available) * SampleRate)));
        // The shortest of the speech, the caption's time and what is left of the track. A cue
        // starting past the end of the track gets 0, so the loop never writes outside mix.
        const qsizetype length = std::min({speech.samples.size(), room, std::max<qsizetype>(0, mix.size() - from)});
        // A cut speech fades over its last hundredth of a second instead of
        // ending in a click.
        const bool cut = length < speech.samples.size();
        // At most 160 samples, or the whole speech if it is shorter. The gain falls from 1 to
        // 1/fade at the last sample; with no fade the division is never reached.
        const qsizetype fade = cut ? std::min<qsizetype>(length, SampleRate / 100) : 0;
        for (qsizetype i = 0; i < length; ++i) {
            const double gain = i >= length - fade ? double(length - i) / double(fade) : 1.0;
            mix[from + i] = qint16(std::lround(speech.samples.at(i) * gain));
        }
        // The times are those of the samples placed, after any cut, not those of the cue.
        track.spoken.append({double(from) / SampleRate, double(from + length) / SampleRate, pace, cut});
    }
    track.wav = wavFile(mix);
    return track;
}

QString addSound(const QString &ffmpeg, const QString &video, const QString &wav, const QString &output, bool webm)
{
    // Pictures come from the first input and sound from the second, whatever sound the video had.
    // The pictures are copied without encoding them again, and -y replaces an existing output
    // without a question.
    QStringList arguments{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                          QStringLiteral("-y"), QStringLiteral("-i"), video, QStringLiteral("-i"), wav,
                          QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-map"),
                          QStringLiteral("1:a:0"), QStringLiteral("-c:v"), QStringLiteral("copy"),
                          // The same track gives the same file.
                          QStringLiteral("-fflags"), QStringLiteral("+bitexact"), QStringLiteral("-flags:a"),
                          QStringLiteral("+bitexact"), QStringLiteral("-ar"), QStringLiteral("48000")};
    if (webm)
        arguments << QStringLiteral("-c:a") << QStringLiteral("libopus") << QStringLiteral("-b:a")
                  << QStringLiteral("48k") << QStringLiteral("-f") << QStringLiteral("webm");
    else
        arguments << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("64k")
                  << QStringLiteral("-movflags") << QStringLiteral("+faststart") << QStringLiteral("-f")
                  << QStringLiteral("mp4");
    arguments << output;
    QProcess mux;
    endWithRecording(mux);
    mux.start(ffmpeg, arguments);
    // Allows five minutes; on failure the message carries what ffmpeg wrote to its error stream.
    if (!mux.waitForFinished(300000) || mux.exitStatus() != QProcess::NormalExit || mux.exitCode() != 0) {
        mux.kill();
        return QStringLiteral("ffmpeg could not add the narration to %1: %2").arg(output,
            QString::fromLocal8Bit(mux.readAllStandardError()).trimmed());
    }
    return {};
}

} // namespace soundtrack
