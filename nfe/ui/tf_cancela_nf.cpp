#include "nfe/ui/tf_cancela_nf.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/nfe_step_check.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "nfe/tdm_nfe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *campoCancelaNF(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

TF_cancelaNF::TF_cancelaNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, QWidget *parent)
    : TF_cancelaNF(nfe, dm, ModoCancelaNF::Cancelamento, parent)
{
}

TF_cancelaNF::TF_cancelaNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, ModoCancelaNF modo,
                           QWidget *parent)
    : QWidget(parent), nfe_(nfe), dm_(dm), modo_(modo)
{
    const bool desvincula = modo == ModoCancelaNF::Desvinculacao;
    setObjectName(desvincula ? u"frmDesvNFPed"_s : u"F_cancelaNF"_s);
    setWindowTitle(desvincula ? u":: Desvincular NF X Pedido de Venda ::"_s
                              : u":: Cancelar NF ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    cbemp = new QComboBox(this);
    cbemp->setObjectName(u"cbemp"_s);
    cbemp->setMinimumWidth(320);
    E_nf = new QSpinBox(this);
    E_nf->setObjectName(u"E_nf"_s);
    E_nf->setRange(0, 999999999);
    E_nf->setButtonSymbols(QAbstractSpinBox::NoButtons);
    E_nf->setMinimumWidth(110);
    edtSerie = new QLineEdit(this);
    edtSerie->setObjectName(u"edtSerie"_s);
    edtSerie->setMaximumWidth(80);
    spbPesq = new QPushButton(u"Pesquisar"_s, this);
    spbPesq->setObjectName(u"spbPesq"_s);
    edtSituacao = campoCancelaNF(this, u"edtSituacao"_s);
    edtEmissao = campoCancelaNF(this, u"edtEmissao"_s);
    edtSaida = campoCancelaNF(this, u"edtSaida"_s);
    edtVrProdutos = campoCancelaNF(this, u"edtVrProdutos"_s);
    edtVrNF = campoCancelaNF(this, u"edtVrNF"_s);
    for (QLineEdit *e : {edtVrProdutos, edtVrNF})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtCodParceiro = campoCancelaNF(this, u"edtCodParceiro"_s);
    edtNomeParceiro = campoCancelaNF(this, u"edtNomeParceiro"_s);
    bbcancela = new QPushButton(desvincula ? u"&Desvincular NF"_s : u"&Cancelar NF"_s, this);
    bbcancela->setObjectName(u"bbcancela"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(u"Filial"_s), 0, 0);
    grade->addWidget(cbemp, 0, 1, 1, 3);
    grade->addWidget(new QLabel(u"Nota Fiscal"_s), 1, 0);
    grade->addWidget(E_nf, 1, 1);
    grade->addWidget(new QLabel(u"Série"_s), 1, 2);
    auto *serie = new QHBoxLayout;
    serie->addWidget(edtSerie);
    serie->addWidget(spbPesq);
    serie->addStretch();
    grade->addLayout(serie, 1, 3);
    grade->addWidget(new QLabel(u"Situação"_s), 2, 0);
    grade->addWidget(edtSituacao, 2, 1);
    grade->addWidget(new QLabel(u"Emissão"_s), 3, 0);
    grade->addWidget(edtEmissao, 3, 1);
    grade->addWidget(new QLabel(u"Saída"_s), 3, 2);
    grade->addWidget(edtSaida, 3, 3);
    grade->addWidget(new QLabel(u"Vlr. Produtos"_s), 4, 0);
    grade->addWidget(edtVrProdutos, 4, 1);
    grade->addWidget(new QLabel(u"Vlr. NF"_s), 4, 2);
    grade->addWidget(edtVrNF, 4, 3);
    grade->addWidget(new QLabel(u"Cliente/Fornecedor"_s), 5, 0);
    grade->addWidget(edtCodParceiro, 5, 1);
    grade->addWidget(edtNomeParceiro, 5, 2, 1, 2);
    grade->setColumnStretch(3, 1);

    auto *botoes = new QHBoxLayout;
    botoes->setObjectName(u"botoes"_s);
    botoes->addWidget(bbcancela);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addStretch();
    layout->addLayout(botoes);

    db::Database &db = dm_.adoconn();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboFiliais(db, app::lookupScope(db, db::currentCompany(), usuario.userCode), false,
                         cbemp);

    connect(cbemp, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { cbEmpChange(); }); });
    // A new number discards the loaded invoice: it must be searched before it is cancelled.
    connect(E_nf, &QSpinBox::valueChanged, this, [this] { LimpaTela(); });
    connect(edtSerie, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { spbPesqClick(); }); });
    connect(spbPesq, &QPushButton::clicked, this, [this] { ui::guarded([this] { spbPesqClick(); }); });
    connect(bbcancela, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bbcancelaClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    cbEmpChange();
}

TF_cancelaNF::~TF_cancelaNF()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

int TF_cancelaNF::filial() const
{
    return cbemp->currentText().section(u'-', 0, 0).trimmed().toInt();
}

void TF_cancelaNF::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TF_cancelaNF::LimpaTela()
{
    nota_ = NotaCancelaNF();
    for (QLineEdit *e : {edtSituacao, edtEmissao, edtSaida, edtVrProdutos, edtVrNF,
                         edtCodParceiro, edtNomeParceiro})
        e->clear();
}

void TF_cancelaNF::cbEmpChange()
{
    LimpaTela();
    edtSerie->setText(
        invoicing::RetornaSerieNFFilial(dm_.adoconn(), db::currentCompany(), filial()).toUpper());
}

void TF_cancelaNF::spbPesqClick()
{
    if (E_nf->value() <= 0)
        return;
    const int numero = E_nf->value();
    LimpaTela();
    nota_ = PesquisaNotaCancelaNF(dm_.adoconn(), db::currentCompany(), filial(), numero,
                                  edtSerie->text());
    if (!nota_.encontrada) {
        MensagemSistema(u"Nota Fiscal não encontrada"_s, u"I"_s);
        LimpaTela();
        return;
    }
    edtSituacao->setText(nota_.situacaoTexto());
    edtEmissao->setText(nota_.emissao.toString(u"dd/MM/yy"));
    edtSaida->setText(nota_.saida.toString(u"dd/MM/yy"));
    edtVrProdutos->setText(formatFloat(u"#,##0.00"_s, nota_.vrProdutos));
    edtVrNF->setText(formatFloat(u"#,##0.00"_s, nota_.vrNf));
    edtCodParceiro->setText(nota_.parceiroCodigo);
    edtNomeParceiro->setText(nota_.parceiroNome);
}

void TF_cancelaNF::bbcancelaClick()
{
    NotaCancelaNF nota = nota_;
    nota.nf = E_nf->value();
    if (nota.encontrada && !ConfirmacaoSistema(PerguntaCancelaNF(nota), u"N"_s))
        return;
    const QString recusa = ValidaCancelaNF(dm_.adoconn(), nota, modo_);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        if (nota.nf <= 0)
            E_nf->setFocus();
        return;
    }
    const ResultadoCancelaNF r = ExecutaCancelaNF(nfe_, dm_, nota, modo_);
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, r.tipo);
    if (r.concluido) {
        LimpaTela();
        E_nf->setFocus();
    }
}

TfrmDesvNFPed::TfrmDesvNFPed(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, QWidget *parent)
    : TF_cancelaNF(nfe, dm, ModoCancelaNF::Desvinculacao, parent)
{
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    if (auto *botoes = findChild<QHBoxLayout *>(u"botoes"_s))
        botoes->insertWidget(botoes->count() - 1, btnAjuda);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

} // namespace tarvo::nfe
