#include "collection/ui/frm_ger_cob_escr.h"

#include "framework/core/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

QComboBox *combo(QWidget *parent, const QString &nome)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->setMinimumWidth(220);
    return c;
}

} // namespace

TfrmGerCobEscr::TfrmGerCobEscr(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmGerCobEscr"_s);
    setWindowTitle(Caption());
    auto *l = new QVBoxLayout(this);
    lblIndisponivel = new QLabel(u"Rotina ainda não disponível"_s, this);
    lblIndisponivel->setObjectName(u"lblIndisponivel"_s);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    tbsRemessa = new QWidget;
    tbsRemessa->setObjectName(u"tbsRemessa"_s);
    tbsRetorno = new QWidget;
    tbsRetorno->setObjectName(u"tbsRetorno"_s);
    tbsAuditoria = new QWidget;
    tbsAuditoria->setObjectName(u"tbsAuditoria"_s);
    pgcPrincipal->addTab(tbsRemessa, u"...&Remessa..."_s);
    pgcPrincipal->addTab(tbsRetorno, u"...&Retorno..."_s);
    pgcPrincipal->addTab(tbsAuditoria, u"Auditoria Remessa/Retorno"_s);

    auto *g = new QGridLayout(tbsRemessa);
    dblckFilialRemessa = combo(tbsRemessa, u"dblckFilialRemessa"_s);
    cbbBanco = combo(tbsRemessa, u"cbbBanco"_s);
    cbbCarCob = combo(tbsRemessa, u"cbbCarCob"_s);
    edtPathArqInt = new QLineEdit(tbsRemessa);
    edtPathArqInt->setObjectName(u"edtPathArqInt"_s);
    wwdbdtDataIni = new QDateEdit(QDate::currentDate(), tbsRemessa);
    wwdbdtDataIni->setObjectName(u"wwdbdtDataIni"_s);
    wwdbdtDataFim = new QDateEdit(QDate::currentDate(), tbsRemessa);
    wwdbdtDataFim->setObjectName(u"wwdbdtDataFim"_s);
    chbBoletoEmitido = new QCheckBox(u"Boleto Emitido"_s, tbsRemessa);
    chbBoletoEmitido->setObjectName(u"chbBoletoEmitido"_s);
    cxPesq = new QPushButton(u"Pesquisar"_s, tbsRemessa);
    cxPesq->setObjectName(u"cxPesq"_s);
    int r = 0;
    for (auto [texto, campo] : {std::pair<QString, QWidget *>{u"Filial"_s, dblckFilialRemessa},
                                {u"Banco"_s, cbbBanco},
                                {u"Carteira"_s, cbbCarCob},
                                {u"Arquivo"_s, edtPathArqInt},
                                {u"Data Inicial"_s, wwdbdtDataIni},
                                {u"Data Final"_s, wwdbdtDataFim}}) {
        g->addWidget(new QLabel(texto, tbsRemessa), r, 0);
        g->addWidget(campo, r++, 1);
    }
    g->addWidget(chbBoletoEmitido, r, 1);
    g->addWidget(cxPesq, r++, 2);
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);

    auto *gr = new QGridLayout(tbsRetorno);
    cbbBancoRet = combo(tbsRetorno, u"cbbBancoRet"_s);
    cbbCarCobRet = combo(tbsRetorno, u"cbbCarCobRet"_s);
    gr->addWidget(new QLabel(u"Banco"_s, tbsRetorno), 0, 0);
    gr->addWidget(cbbBancoRet, 0, 1);
    gr->addWidget(new QLabel(u"Carteira"_s, tbsRetorno), 1, 0);
    gr->addWidget(cbbCarCobRet, 1, 1);
    gr->setRowStretch(2, 1);
    gr->setColumnStretch(1, 1);

    btnAcao = new QPushButton(u"Gerar"_s, this);
    btnAcao->setObjectName(u"btnAcao"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnAcao);
    b->addWidget(btnFechar);
    l->addWidget(lblIndisponivel);
    l->addWidget(pgcPrincipal, 1);
    l->addLayout(b);
    resize(760, 480);

    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { pgcPrincipalChange(); });
    connect(cxPesq, &QPushButton::clicked, this, [this] { cxPesqClick(); });
    connect(cbbCarCob, &QComboBox::currentIndexChanged, this, [this] { cbbCarCobChange(); });
    connect(btnAcao, &QPushButton::clicked, this,
            [] { MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

QString TfrmGerCobEscr::Caption()
{
    return u":: Central de Cobrança Escritural ::"_s;
}

void TfrmGerCobEscr::pgcPrincipalChange()
{
    btnAcao->setText(pgcPrincipal->currentWidget() == tbsRetorno ? u"Capturar"_s : u"Gerar"_s);
}

// The instalment search and the portfolio's settings come with the centre itself.
void TfrmGerCobEscr::cxPesqClick() {}

void TfrmGerCobEscr::cbbCarCobChange() {}

} // namespace tarvo::collection
