// Run logs saved as rich text.
#include "framework/ui/rich_text_log.h"

#include "framework/core/messages.h"
#include "framework/ui/file_picker.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace tarvo::ui {

namespace {

// A text inside an RTF group: the control characters escaped, every non-ASCII character as its
// Unicode code with "?" for readers that do not know it.
QByteArray textoRtf(const QString &texto)
{
    QByteArray out;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            // Unescaped, a backslash would start a control word and a brace would open or close a
            // group.
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            // The space ends the control word and is not part of the text.
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

// Walks the paragraphs and, inside each, the runs of equal format. The colour table must stand
// before the text that refers to it, yet is only known after the walk, so the body is built apart
// and joined at the end. Colour is the only formatting carried over: bold and underline are
// dropped.
QByteArray LogEmRtf(const QTextEdit *log)
{
    QList<QRgb> cores;
    QByteArray corpo;
    for (QTextBlock bloco = log->document()->begin(); bloco.isValid(); bloco = bloco.next()) {
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QRgb cor = f.charFormat().foreground().color().rgb();
            qsizetype indice = cores.indexOf(cor);
            if (indice < 0) {
                cores << cor;
                indice = cores.size() - 1;
            }
            // Entry 0 of the table is the reader's default colour, left by the lone semicolon that
            // opens it. The first colour met is therefore \cf1, at index 0 in the list.
            corpo += "\\cf" + QByteArray::number(indice + 1) + ' ' + textoRtf(f.text());
        }
        corpo += "\\par\r\n";
    }
    QByteArray tabela = "{\\colortbl ;";
    for (QRgb c : cores)
        tabela += "\\red" + QByteArray::number(qRed(c)) + "\\green" +
                  QByteArray::number(qGreen(c)) + "\\blue" + QByteArray::number(qBlue(c)) + ';';
    tabela += '}';
    // \fs counts half points, so 16 is 8 point.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}" + tabela +
           "\r\n\\f0\\fs16 " + corpo + "}";
}

bool SalvaLogRtf(const QTextEdit *log, const QString &arquivo)
{
    QFile file(arquivo);
    // The log is only converted once the file is open. Opening truncates, so an earlier file of
    // that name is lost even if the write then fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(LogEmRtf(log)) < 0) {
        MensagemSistema(QString::fromUtf8("Não foi possível gravar o log em ") + arquivo +
                            QStringLiteral(": ") + file.errorString(),
                        QStringLiteral("E"));
        return false;
    }
    return true;
}

void SalvaLogComo(QWidget *parent, const QTextEdit *log)
{
    Q_UNUSED(parent);
    const QString path = EscolheArquivo(
        {PedidoArquivo::Tipo::Salvar, QString(), QCoreApplication::applicationDirPath(),
         QStringLiteral("RichText (*.rtf)"), QStringLiteral("rtf")});
    // An empty path means the user gave up, which is not an error.
    if (!path.isEmpty())
        SalvaLogRtf(log, path);
}

QTextEdit *CriaLogEtapa(QWidget *parent, const QString &name, QAction *salvar)
{
    auto *log = new QTextEdit(parent);
    log->setObjectName(name);
    log->setReadOnly(true);
    log->setLineWrapMode(QTextEdit::NoWrap);
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setToolTip(
        QString::fromUtf8("Pressione o botão direito do mouse para salvar o log de informações."));
    // Replaces the text box's standard menu with the one built below.
    log->setContextMenuPolicy(Qt::CustomContextMenu);
    // The log is the connection's context, so the handler goes away with it. The action is only
    // borrowed and must live as long as the log can open this menu.
    QObject::connect(log, &QWidget::customContextMenuRequested, log, [log, salvar](QPoint pos) {
        QMenu menu(log);
        menu.addAction(salvar);
        menu.exec(log->mapToGlobal(pos));
    });
    return log;
}

void AdicionaLinhaLog(QTextEdit *log, const QString &texto, Qt::GlobalColor cor)
{
    // Set before appending, because the new line takes the current format.
    log->setTextColor(QColor(cor));
    log->append(texto);
    // Repaints during a long run, but also delivers clicks and timers, so the caller's state may
    // change before this returns.
    QApplication::processEvents();
}

void AdicionaLinhaLog(QTextEdit *log, const QString &texto, const QString &tipo)
{
    // Blanks around the kind are ignored but case counts: " E " is an error, "e" is not.
    const bool erro = tipo.trimmed() == QLatin1String("E");
    QTextCharFormat formato;
    formato.setForeground(erro ? QColor(Qt::red) : QColor(Qt::black));
    formato.setFontWeight(erro ? QFont::Bold : QFont::Normal);
    formato.setFontUnderline(erro);
    // Opens an empty paragraph, which is then filled through a cursor. Passing the text to append
    // would let Qt treat something like "<b>" as markup, while insertText keeps it literal.
    log->append(QString());
    QTextCursor cursor(log->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(texto.trimmed(), formato);
    QTextCharFormat normal;
    normal.setForeground(QColor(Qt::black));
    normal.setFontWeight(QFont::Normal);
    normal.setFontUnderline(false);
    // Without this, a later line that sets no format of its own could come out red and underlined.
    log->setCurrentCharFormat(normal);
    QApplication::processEvents();
}

} // namespace tarvo::ui
