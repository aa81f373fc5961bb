#include "framework/core/pasta_gravada.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tarvo {

using namespace Qt::StringLiterals;

namespace {

// "C:", "C:\…", "\\servidor\…": places only Windows can reach.
bool deOutroSistema(const QString &p)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
    return drive.match(p).hasMatch() || p.startsWith(QStringLiteral("\\\\")) ||
           p.startsWith(QStringLiteral("//"));
}

QString comBarras(QString p)
{
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace

qsizetype UltimoSeparador(const QString &caminho)
{
    return std::max(caminho.lastIndexOf(u'\\'), caminho.lastIndexOf(u'/'));
}

QString PastaGravada(const QString &gravada, const QString &ajuste)
{
    const QString p = gravada.trimmed();
    if (p.isEmpty())
        return QString();
    if (deOutroSistema(p))
        throw Error(QStringLiteral("A pasta \"%1\" (%2) é de outro sistema; informe uma pasta "
                                   "deste computador.")
                        .arg(p, ajuste));
    const QString local = QDir::cleanPath(comBarras(p));
    QString caminho = QDir::isAbsolutePath(local) ? u"/"_s : homeFolder();
    // Each level as it exists, whatever case the setting was typed in.
    for (const QString &nivel : local.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        caminho = NomeSemCaixa(caminho, nivel);
    return QDir::cleanPath(caminho);
}

bool PastaGravadaExiste(const QString &gravada)
{
    if (gravada.trimmed().isEmpty() || deOutroSistema(gravada.trimmed()))
        return false;
    return QFileInfo(PastaGravada(gravada, QString())).isDir();
}

QString NomeSemCaixa(const QString &pasta, const QString &nome)
{
    const QDir dir(pasta);
    if (dir.exists(nome))
        return dir.filePath(nome);
    const QStringList presentes =
        dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &presente : presentes) {
        if (presente.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(presente);
    }
    return dir.filePath(nome);
}

QString CaminhoPastaGravada(const QString &gravada, const QString &nome, const QString &ajuste)
{
    QString caminho = PastaGravada(gravada, ajuste);
    if (caminho.isEmpty())
        caminho = homeFolder(); // a blank folder is the home folder, as any relative one
    // Each level of the name is matched on its own, so "dados\Ret.XML" finds "Dados/ret.xml".
    const QStringList partes = comBarras(nome).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &parte : partes)
        caminho = NomeSemCaixa(caminho, parte);
    return caminho;
}

} // namespace tarvo
