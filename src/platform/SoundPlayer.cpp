/*
 * Plays sound files through Qt Multimedia and finds sounds of the freedesktop theme;
 * GetSoundPlayer hands out a player set by SetSoundPlayer, or else the built-in one. WAV files go
 * to a QSoundEffect and other files to a QMediaPlayer. Each is made on first need, reused
 * afterwards, and stopped before its next source is set.
 */
#include "platform/SoundPlayer.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

namespace {

class TMultimediaPlayer : public TSoundPlayer
{
public:
    void PlayFile(const std::string& fileName) override
    {
        // The players live as children of the application, so that they go with it.
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        const QString path = QString::fromStdString(fileName);
        const QUrl url = QUrl::fromLocalFile(path);
        // Only the extension decides the route: ".wav" in any case goes to the sound effect, and
        // every other file goes to the media player.
        if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
            if (!m_effect)
                m_effect = new QSoundEffect(application);
            m_effect->stop();
            m_effect->setSource(url);
            m_effect->play();
            return;
        }
        if (!m_player) {
            m_player = new QMediaPlayer(application);
            m_player->setAudioOutput(new QAudioOutput(m_player));
        }
        m_player->stop();
        m_player->setSource(url);
        m_player->play();
    }

private:
    // QPointer turns null if the object is deleted with the application, so a later call makes a
    // new one instead of using a dangling pointer.
    QPointer<QSoundEffect> m_effect;
    QPointer<QMediaPlayer> m_player;
};

TSoundPlayer* g_player = nullptr;

} // namespace

TSoundPlayer& GetSoundPlayer()
{
    // Made on first use and kept until the program ends; a set player hides it but does not
    // destroy it.
    static TMultimediaPlayer systemPlayer;
    return g_player ? *g_player : systemPlayer;
}

void SetSoundPlayer(TSoundPlayer* player)
{
    g_player = player;
}

std::string FindThemeSoundFile(const std::string& name)
{
    // A name containing a slash is refused, so that the name stays a single file name inside the
    // theme folder.
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    // The user's folder first, then the system's; in each, the compressed forms first.
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QDir theme(folder + QStringLiteral("/sounds/freedesktop/stereo"));
        for (const char* extension : { ".oga", ".ogg", ".wav" }) {
            const QFileInfo file(
                theme.filePath(QString::fromStdString(name) + QLatin1String(extension)));
            if (file.isFile())
                return file.filePath().toStdString();
        }
    }
    return {};
}
