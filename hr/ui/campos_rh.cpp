/*
 * Builds labelled Qt editors from a list of field declarations and carries values between them and
 * a personnel row. monta comes first, since it fills the field list and the editor map that the
 * other methods walk through. mostra then writes a row into the editors and le reads them back,
 * each converting by the kind of field. A null column and an empty editor stand for each other in
 * both directions.
 */
#include "hr/ui/campos_rh.h"

#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// The four list kinds become combo boxes and the rest line edits, owned by the parent widget. The
// object name is a prefix plus the column, cb or dbe, so an editor can be found by name.
QWidget *criaEditor(QWidget *pai, const CampoRH &c)
{
    const QString nome = QString::fromUtf16(c.coluna);
    if (c.tipo == TipoCampo::Lista || c.tipo == TipoCampo::ListaIndice ||
        c.tipo == TipoCampo::ListaCodigo || c.tipo == TipoCampo::SimNao) {
        auto *cb = new QComboBox(pai);
        cb->setObjectName(u"cb"_s + nome);
        const QStringList itens = c.tipo == TipoCampo::SimNao ? QStringList{u"Sim"_s, u"Não"_s}
                                                              : c.itens;
        // value(i) yields an invalid variant past the end of the list, so fields without codes
        // need not declare any.
        for (qsizetype i = 0; i < itens.size(); ++i)
            cb->addItem(itens[i], c.codigos.value(i));
        // Qt selects the first item added to an empty box. Without this, a field nobody touched
        // would be saved with that item instead of null.
        cb->setCurrentIndex(-1);
        return cb;
    }
    auto *e = new QLineEdit(pai);
    e->setObjectName(u"dbe"_s + nome);
    e->setReadOnly(c.somenteLeitura);
    // A Qt mask takes 9 as a required digit and 0 as an optional one. The width limits text fields
    // only, and 0 means no limit.
    if (c.tipo == TipoCampo::Data)
        e->setInputMask(u"99/99/9999"_s);
    else if (c.tipo == TipoCampo::Hora)
        e->setInputMask(u"90:00"_s);
    else if (c.tipo == TipoCampo::Texto && c.largura > 0)
        e->setMaxLength(c.largura);
    if (c.tipo == TipoCampo::Texto)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // textEdited is emitted for the user's typing and not for setText, so this does not
            // call itself. setText moves the cursor to the end, hence the saved position: a b
            // typed between A and C leaves the cursor after the B of ABC.
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    return e;
}

QString textoDoValor(const CampoRH &c, const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (c.tipo) {
    case TipoCampo::Data:
        return v.toDateTime().date().toString(u"dd/MM/yyyy"_s);
    case TipoCampo::Decimal:
        return formatFloat(v.toDouble(), 2);
    default:
        return v.toString();
    }
}

// The inverse of textoDoValor. Blank input of any kind becomes null, and so does a date that
// cannot be read; a valid date is stored at midnight.
QVariant valorDoTexto(const CampoRH &c, const QString &texto)
{
    const QString t = texto.trimmed();
    switch (c.tipo) {
    case TipoCampo::Data: {
        const std::optional<QDate> d = lerDataBR(t);
        return d ? QVariant(QDateTime(*d, QTime(0, 0))) : QVariant();
    }
    case TipoCampo::Hora:
        // A blank hour editor still returns the colon of its mask.
        return t == u":"_s ? QVariant() : QVariant(t);
    case TipoCampo::Decimal:
        return t.isEmpty() ? QVariant() : QVariant(TextoParaValor(t));
    case TipoCampo::Inteiro:
        return t.isEmpty() ? QVariant() : QVariant(t.toInt());
    default:
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
}

} // namespace

// Can be called again to add another group of fields, with `linha` placing it below the first. A
// column may appear only once, because the map keeps one editor per column, and `colunas` must be
// at least 1 because it divides.
void EditoresRH::monta(QWidget *pai, QGridLayout *grade, const QList<CampoRH> &campos,
                       int colunas, int linha)
{
    int i = 0;
    for (const CampoRH &c : campos) {
        QWidget *e = criaEditor(pai, c);
        campos_ << c;
        editores_.insert(QString::fromUtf16(c.coluna), e);
        auto *rotulo = new QLabel(QString::fromUtf16(c.rotulo), pai);
        rotulo->setBuddy(e);
        grade->addWidget(rotulo, linha + i / colunas, (i % colunas) * 2);
        grade->addWidget(e, linha + i / colunas, (i % colunas) * 2 + 1);
        ++i;
    }
}

void EditoresRH::mostra(const LinhaRH &linha)
{
    for (const CampoRH &c : campos_) {
        QWidget *w = editores_.value(QString::fromUtf16(c.coluna));
        // A column absent from the row gives an invalid variant, which counts as null and clears
        // the editor.
        const QVariant v = linha.value(QString::fromUtf16(c.coluna));
        // A code or text not among the items leaves nothing selected, as findData and findText
        // return -1. For Sim/Não, any stored value other than S shows as Não.
        if (auto *cb = qobject_cast<QComboBox *>(w)) {
            if (v.isNull())
                cb->setCurrentIndex(-1);
            else if (c.tipo == TipoCampo::ListaIndice)
                cb->setCurrentIndex(v.toInt());
            else if (c.tipo == TipoCampo::ListaCodigo)
                cb->setCurrentIndex(cb->findData(v.toInt()));
            else if (c.tipo == TipoCampo::SimNao)
                cb->setCurrentIndex(v.toString() == u"S"_s ? 0 : 1);
            else
                cb->setCurrentIndex(cb->findText(v.toString()));
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setText(textoDoValor(c, v));
        }
    }
}

void EditoresRH::le(LinhaRH &linha) const
{
    for (const CampoRH &c : campos_) {
        // Fields that are for display only are not read back, so the row keeps its own value and
        // not one reparsed from formatted text.
        if (c.somenteLeitura)
            continue;
        const QString col = QString::fromUtf16(c.coluna);
        QWidget *w = editores_.value(col);
        if (auto *cb = qobject_cast<QComboBox *>(w)) {
            // No selection is stored as null, which keeps it apart from index 0, a real choice.
            const int i = cb->currentIndex();
            if (i < 0)
                linha[col] = QVariant();
            else if (c.tipo == TipoCampo::ListaIndice)
                linha[col] = i;
            else if (c.tipo == TipoCampo::ListaCodigo)
                linha[col] = cb->currentData();
            else if (c.tipo == TipoCampo::SimNao)
                linha[col] = i == 0 ? u"S"_s : u"N"_s;
            else
                linha[col] = cb->currentText();
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            linha[col] = valorDoTexto(c, e->text());
        }
    }
}

void EditoresRH::habilita(bool editando)
{
    for (const CampoRH &c : campos_) {
        QWidget *w = editores_.value(QString::fromUtf16(c.coluna));
        // Line edits turn read-only instead of disabled, so their text can still be selected and
        // copied; a field declared read-only stays so while editing. QComboBox has no such mode
        // and is disabled.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(c.somenteLeitura || !editando);
        else
            w->setEnabled(editando);
    }
}

void EditoresRH::limpa()
{
    // An empty row has none of the columns, so each editor is shown as null.
    mostra({});
}

} // namespace tarvo::hr
