#include "receivables/ui/frm_texto_livre_boleto.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/stored_select.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

std::function<bool(TfrmTextoLivreBoleto &)> &corredor()
{
    static std::function<bool(TfrmTextoLivreBoleto &)> r;
    return r;
}

} // namespace

TfrmTextoLivreBoleto::TfrmTextoLivreBoleto(db::Database &db, const QString &texto, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(u"frmTextoLivreBoleto"_s);
    setWindowTitle(Caption());
    auto *l = new QVBoxLayout(this);
    mmoTextoSQL = new QPlainTextEdit(this);
    mmoTextoSQL->setObjectName(u"mmoTextoSQL"_s);
    mmoTextoSQL->setPlainText(texto.trimmed().isEmpty() ? TextoPadrao() : texto);
    btnConfirmar = new QPushButton(u"Confirmar"_s, this);
    btnConfirmar->setObjectName(u"btnConfirmar"_s);
    btnCancelar = new QPushButton(u"Cancelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnConfirmar);
    b->addWidget(btnCancelar);
    l->addWidget(mmoTextoSQL);
    l->addLayout(b);
    resize(640, 360);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmTextoLivreBoleto::Caption()
{
    return u":: Insira uma instrução SQL para destaque no boleto ::"_s;
}

QString TfrmTextoLivreBoleto::TextoPadrao()
{
    return u"SELECT TITULO FROM CR_TITULO\nWHERE COD_EMP = :PCOD_EMP AND COD_DIV = :PCOD_DIV\n"
           "AND TITULO = :PTITULO AND SERIE = :PSERIE AND TIPO = :PTIPO"_s;
}

QString TfrmTextoLivreBoleto::texto() const
{
    return mmoTextoSQL->toPlainText().trimmed();
}

void TfrmTextoLivreBoleto::btnConfirmarClick()
{
    const QString sql = texto();
    if (!sql.isEmpty()) {
        try {
            // A trial run, read-only, with a title that does not exist.
            db::runStoredSelect(db_, sql,
                                {{u"PCOD_EMP"_s, db::currentCompany()},
                                 {u"PCOD_DIV"_s, 0},
                                 {u"PTITULO"_s, 0},
                                 {u"PSERIE"_s, QString()},
                                 {u"PTIPO"_s, QString()}},
                                1);
        } catch (const Error &e) {
            MensagemSistema(u"Instrução SQL inválida! Msg.Original: "_s + e.message(), u"E"_s);
            return;
        }
    }
    if (!ConfirmacaoSistema(u"Confirma a instrução SQL informada?"_s, u"N"_s))
        return;
    accept();
}

bool TfrmTextoLivreBoleto::executa(TfrmTextoLivreBoleto &dialogo)
{
    if (corredor())
        return corredor()(dialogo);
    return dialogo.exec() == QDialog::Accepted;
}

void TfrmTextoLivreBoleto::setModalRunner(std::function<bool(TfrmTextoLivreBoleto &)> runner)
{
    corredor() = std::move(runner);
}

} // namespace tarvo::receivables
