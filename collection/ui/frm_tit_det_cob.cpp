/*
 * Shows the bank collection details of one title instalment and offers a second copy of its
 * boleto. The constructor reads the details once and puts them in read-only fields, so an open
 * window does not follow later changes. The second-copy button works from the row handed in by the
 * caller, not from the details displayed. The database and collection module are held as plain
 * pointers and must outlive the window.
 */
#include "collection/ui/frm_tit_det_cob.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "collection/segunda_via_boleto.h"
#include "collection/ui/frm_bol_seg_via.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// Adding the row moves the field under the group box that carries the form layout, so `parent` is
// only its initial parent. The object name keeps it reachable through findChild.
QLineEdit *campo(QFormLayout *f, QWidget *parent, const QString &nome, const QString &rotulo,
                 const QString &valor)
{
    auto *e = new QLineEdit(valor, parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setMinimumWidth(150);
    f->addRow(rotulo, e);
    return e;
}

// The box gets its parent explicitly because the grid is not yet attached to the window when the
// groups are created. The returned form layout belongs to the box.
QFormLayout *grupo(QGridLayout *g, QWidget *parent, const QString &titulo, int linha, int coluna)
{
    auto *box = new QGroupBox(titulo, parent);
    auto *f = new QFormLayout(box);
    g->addWidget(box, linha, coluna);
    return f;
}

} // namespace

QString TfrmTitDetCob::Caption()
{
    return u":: Detalhes Cobrança Escritural ::"_s;
}

// The row is copied into linha_, so the caller's own may go away afterwards.
TfrmTitDetCob::TfrmTitDetCob(db::Database &db, collection::TdmCobranca *cobranca,
                             const LinhaTituloCliente &linha, int codCli,
                             const QString &nomeCliente, QWidget *parent)
    : QWidget(parent), db_(&db), cobranca_(cobranca), linha_(linha), codCli_(codCli),
      nomeCliente_(nomeCliente)
{
    setObjectName(u"frmTitDetCob"_s);
    setWindowTitle(Caption());
    // Closing destroys the window, so it has to be created with new and not used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // The instalment is looked up by the current company plus five values of the row: codDiv,
    // titulo, tipo, serie and parcela.
    const DetalhesCobrancaEscritural d =
        LeDetalhesCobrancaEscritural(db, db::currentCompany(), linha.codDiv, linha.titulo,
                                     linha.tipo, linha.serie, linha.parcela);
    auto *layout = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    QFormLayout *boleto = grupo(g, this, u"Boleto"_s, 0, 0);
    edtBanco = campo(boleto, this, u"edtBanco"_s, u"Banco"_s, d.banco);
    edtCarteira = campo(boleto, this, u"edtCarteira"_s, u"Carteira"_s, d.carteira);
    QFormLayout *registro = grupo(g, this, u"Informações de Registro"_s, 0, 1);
    edtDtCmpCar = campo(registro, this, u"edtDtCmpCar"_s, u"Data Comp.Carteira"_s, d.dtCmpCar);
    edtOcoReg = campo(registro, this, u"edtOcoReg"_s, u"Cód.Ocor."_s, d.ocoReg);
    edtMotivoOcoReg = campo(registro, this, u"edtMotivoOcoReg"_s, u"Motivo"_s, d.motivoOcoReg);
    edtDtOcoReg = campo(registro, this, u"edtDtOcoReg"_s, u"Data Ocorrência"_s, d.dtOcoReg);
    edtDtGerArqRem =
        campo(registro, this, u"edtDtGerArqRem"_s, u"Data Ger.Arq.Rem."_s, d.dtGerArqRem);
    QFormLayout *retorno = grupo(g, this, u"Informações de Retorno"_s, 1, 0);
    edtOcoRet = campo(retorno, this, u"edtOcoRet"_s, u"Cód.Ocor."_s, d.ocoRet);
    edtMotivoOcoRet = campo(retorno, this, u"edtMotivoOcoRet"_s, u"Motivo"_s, d.motivoOcoRet);
    edtDtOcoRet = campo(retorno, this, u"edtDtOcoRet"_s, u"Data Ocorrência"_s, d.dtOcoRet);
    QFormLayout *liquidacao = grupo(g, this, u"Informações de Liquidação"_s, 1, 1);
    edtDtCredito = campo(liquidacao, this, u"edtDtCredito"_s, u"Dt.Crédito"_s, d.dtCredito);
    edtBanCob = campo(liquidacao, this, u"edtBanCob"_s, u"Banco"_s, d.banCob);
    edtAgenciaCob = campo(liquidacao, this, u"edtAgenciaCob"_s, u"Agência"_s, d.agenciaCob);
    layout->addLayout(g);

    auto *botoes = new QHBoxLayout;
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    botoes->addWidget(btnAjuda);
    botoes->addStretch(1);
    btnSegVia = new QPushButton(u"2a.Via Boleto"_s, this);
    btnSegVia->setObjectName(u"btnSegVia"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addWidget(btnSegVia);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnSegVia, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSegViaClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // The button and F1 share this handler. Passing `this` as the connection context drops both
    // connections when the window is destroyed.
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

TfrmTitDetCob::~TfrmTitDetCob() = default;

// The checks run from cheapest to most intrusive: boleto flag, payment date, then the user's
// confirmation. A row with boleto "S " and a valid dtPagto passes the first, gets the settled
// message and never reaches the question.
void TfrmTitDetCob::btnSegViaClick()
{
    // Leaves without any message. Padding is ignored but case is not: "S " continues, "s" stops.
    if (linha_.boleto.trimmed() != u"S"_s)
        return;
    // Any valid payment date counts as settled; a null date lets the instalment through. The date
    // is the one in the copied row, so a payment recorded while the window is open goes unnoticed
    // here.
    if (linha_.dtPagto.isValid()) {
        MensagemSistema(u"Parcela liquidada ! Impossível emitir boleto 2a.via !"_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Confirma emissão 2a. Via do boleto "_s +
                                QString::number(linha_.bolid) + u" ?"_s,
                            u"S"_s))
        return;
    TfrmBolSegVia::Abre(*db_, cobranca_, linha_.bolid, linha_.codDiv, codCli_, nomeCliente_, this);
}

} // namespace tarvo::receivables
