#include "framework/report/page_images.h"

#include "framework/report/page_painter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QVariant>

namespace tarvo::report {

namespace {

struct Written {
    QString name;
    QSet<QByteArray> documents;
};

Written &written()
{
    static Written w;
    return w;
}

QString currentName()
{
    QString name = QCoreApplication::instance()
                       ? QCoreApplication::instance()->property("tarvoTestName").toString()
                       : QString();
    if (name.isEmpty())
        name = QStringLiteral("paginas");
    // The unity build renames each file's fixture "Fixture_unity_<hash>".
    if (const qsizetype at = name.indexOf(QLatin1String("_unity_")); at > 0) {
        const qsizetype dot = name.indexOf(u'.', at);
        if (dot > at)
            name.remove(at, dot - at);
    }
    for (QChar &c : name) {
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-' && c != u'_')
            c = u'_';
    }
    return name;
}

// What tells two documents apart: every element's place, kind and text.
QByteArray documentKey(const Document &document)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const Page &page : document.pages) {
        for (const Element &e : page.elements) {
            hash.addData(QString::asprintf("%d %.2f %.2f %.2f %.2f ", int(e.kind), e.xMm, e.yMm,
                                           e.widthMm, e.heightMm)
                             .toUtf8());
            hash.addData(e.text.toUtf8());
            hash.addData(QByteArrayView("\n"));
        }
        hash.addData(QByteArrayView("\f"));
    }
    return hash.result();
}

} // namespace

QImage pageImage(const Document &document, std::size_t page, double pixelsPerMm)
{
    QImage img(qRound(document.setup.widthMm * pixelsPerMm),
               qRound(document.setup.heightMm * pixelsPerMm), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    paintPage(painter, document.pages.at(page), pixelsPerMm);
    painter.end();
    return img;
}

void writePageImagesWhenAsked(const Document &document)
{
    const QString folder = qEnvironmentVariable("TARVO_PAGE_IMAGES");
    // Text is painted only under a GUI application (the test mains make one when asked).
    if (folder.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    Written &w = written();
    const QString name = currentName();
    if (name != w.name) {
        w.name = name;
        w.documents.clear();
    }
    // The same document dumped twice, or previewed and then dumped, is written once.
    const QByteArray key = documentKey(document);
    if (w.documents.contains(key))
        return;
    w.documents.insert(key);
    const QString stem = w.documents.size() == 1
                             ? name
                             : name + QStringLiteral("-d") + QString::number(w.documents.size());
    QDir().mkpath(folder);
    try {
        for (std::size_t i = 0; i < document.pages.size(); ++i)
            pageImage(document, i, 6.0).save(folder + u'/' + stem + u'-' +
                                              QString::number(i + 1) + QStringLiteral(".png"));
    } catch (...) {
        // A barcode the renderer refuses is the test's own business, not the pictures'.
    }
}

} // namespace tarvo::report
