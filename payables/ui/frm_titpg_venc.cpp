/*
 * Builds three report windows for payable titles, by due date, emission and payment, on a common
 * base widget. The base lays out the period, a group of choices, the "Posição em" date, the filter
 * panel and the buttons, and loads the initial values on the first show. Each derived window adds
 * or hides parts and connects the print button to its own method. That method checks the period,
 * queries through a stored procedure wrapper and opens the preview. The position of the checked
 * radio is the value that drives the queries, so the order of the texts matters.
 */
#include "payables/ui/frm_titpg_venc.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "payables/relatorios_pagar.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/filtro_titulos_pagar.h"
#include "payables/ui/relatorio_titulos_pagar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Throws when no payables module exists, which stops the delegating constructors before any widget
// is created.
Tdm_pagar &moduloDoPrograma()
{
    if (Tdm_pagar *dm = dm_pagar())
        return *dm;
    throw Error(u"Módulo de contas a pagar não criado."_s);
}

QDateEdit *editData(QWidget *pai, const QString &nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// Appends the radios to the caller's list in the order of textos, so a list index is also the
// option's code. textos must hold at least one entry, because the first radio is checked through
// front(). Radios under one parent exclude each other in Qt, which keeps a single one checked.
QGroupBox *grupo(QWidget *pai, const QString &nome, const QString &titulo,
                 const QStringList &textos, QList<QRadioButton *> &radios)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto *l = new QHBoxLayout(g);
    for (const QString &t : textos) {
        auto *r = new QRadioButton(t, g);
        l->addWidget(r);
        radios << r;
    }
    radios.front()->setChecked(true);
    return g;
}

// Gives the index of the checked radio, for instance 2 for "Ambos" in Abertos, Liquidados, Ambos.
// If none is checked it answers 0, the first option.
int marcada(const QList<QRadioButton *> &radios)
{
    for (int i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked())
            return i;
    return 0;
}

// Gathers the heading data when a report is printed: company name, server date and time, the
// filter description and the observation choice.
ImpressaoTitulosPagar impressao(db::Database &db, const TFiltroTitulosPagar &f)
{
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    return {empresa.corporateName, db::DataHoraServidor(db), f.Cabecalho(),
            f.ObservacaoDaParcela()};
}

} // namespace

// dm is held by reference and must outlive the window, which deletes itself on close, so it has to
// be created with new. trocaNome_ is the opposite of comObservacao: a window without the
// observation passes true to Preenche, and one with it passes false.
TTitulosPagarPeriodo::TTitulosPagarPeriodo(Tdm_pagar &dm, const QString &nome,
                                           const QString &titulo, const QString &nomeGrupo,
                                           const QStringList &textos, bool comObservacao,
                                           QWidget *parent)
    : QWidget(parent), dm_(dm), trocaNome_(!comObservacao)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *corpo = new QVBoxLayout(this);
    auto *datas = new QHBoxLayout;
    wwdtpIni = editData(this, u"wwdtpIni"_s);
    wwdtpFim = editData(this, u"wwdtpFim"_s);
    datas->addWidget(new QLabel(u"De"_s, this));
    datas->addWidget(wwdtpIni);
    datas->addWidget(new QLabel(u"Até"_s, this));
    datas->addWidget(wwdtpFim);
    // The heading is derived from the object name. A name other than the two tested gets
    // "Títulos", which is how the emission window's wwrdgTitulos is titled.
    const QString tituloGrupo = nomeGrupo == u"wwrdgSit"_s       ? u"Situação"_s
                                : nomeGrupo == u"wwrdgTipoImp"_s ? u"Tipo de Impressão"_s
                                                                 : u"Títulos"_s;
    grupoEscolha = grupo(this, nomeGrupo, tituloGrupo, textos, escolhas);
    datas->addWidget(grupoEscolha);
    posicao = new QGroupBox(u"Posição em"_s, this);
    posicao->setObjectName(u"grbPosicao"_s);
    auto *lp = new QHBoxLayout(posicao);
    chbxDataBase = new QCheckBox(u"Utilizar"_s, posicao);
    chbxDataBase->setObjectName(u"chbxDataBase"_s);
    wwdtpDataBase = editData(posicao, u"wwdtpDataBase"_s);
    lp->addWidget(chbxDataBase);
    lp->addWidget(wwdtpDataBase);
    datas->addWidget(posicao);
    datas->addStretch(1);
    corpo->addLayout(datas);
    // An empty strip between the dates and the filters, for a derived window's own controls. One
    // that has none hides it.
    extras_ = new QWidget(this);
    (new QHBoxLayout(extras_))->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(extras_);
    filtros = new TFiltroTitulosPagar(this, comObservacao);
    corpo->addWidget(filtros);
    corpo->addStretch(1);
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(u"&Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    botoes->addWidget(btnAjuda);
    corpo->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    // Connected after grupo() has checked the first radio, so construction doesn't trigger
    // escolhaClick(). Changing the option emits toggled twice, off for the old radio and on for
    // the new; the test lets the handler run once.
    for (QRadioButton *r : escolhas)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                escolhaClick();
        });
}

void TTitulosPagarPeriodo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs FormShow on the first show alone, so a later hide and show doesn't reset the user's
    // dates and filters.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TTitulosPagarPeriodo::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget, unlike QDialog, doesn't close on Escape, so the key is handled here. Other
    // keys go on to the base class.
    if (event->key() == Qt::Key_Escape)
        close();
    else if (event->key() == Qt::Key_F1)
        AbreAjudaAntiga(this);
    else
        QWidget::keyPressEvent(event);
}

void TTitulosPagarPeriodo::FormShow()
{
    filtros->Preenche(dm_, trocaNome_);
    // The server's date is used, so workstations with different clocks start from the same day.
    // The base date is filled too but has no effect until "Utilizar" is checked.
    const QDate hoje = db::DataServidor(dm_.Connection()).date();
    for (QDateEdit *d : {wwdtpIni, wwdtpFim, wwdtpDataBase})
        d->setDate(hoje);
}

// The base date belongs to the first option. Choosing "Pagos" (index 1) unchecks and disables it,
// so DataBase() answers nullopt; going back to "Abertos" enables it again but leaves it unchecked.
// Without the uncheck, a disabled box could still send its date to the query.
void TTitulosPagarPeriodo::escolhaClick()
{
    const bool primeira = Escolha() == 0;
    if (!primeira)
        chbxDataBase->setChecked(false);
    chbxDataBase->setEnabled(primeira);
    wwdtpDataBase->setEnabled(primeira);
}

int TTitulosPagarPeriodo::Escolha() const
{
    return marcada(escolhas);
}

// An empty optional means no base date was asked for, which the queries receive as such. The date
// edit holds a date even when unused, so the checkbox has to be tested first.
std::optional<QDate> TTitulosPagarPeriodo::DataBase() const
{
    if (!chbxDataBase->isChecked())
        return std::nullopt;
    return wwdtpDataBase->date();
}

// Equal dates are accepted, so 10/05 to 10/05 is a one-day period. When the end comes first it
// shows the caller's message and moves the focus to the final date; the caller has to stop on
// false.
bool TTitulosPagarPeriodo::periodoValido(const QString &mensagem)
{
    if (wwdtpFim->date() >= wwdtpIni->date())
        return true;
    MensagemSistema(mensagem, u"I"_s);
    wwdtpFim->setFocus();
    return false;
}

TR_titpg_venc::TR_titpg_venc(QWidget *parent) : TR_titpg_venc(moduloDoPrograma(), parent) {}

TR_titpg_venc::TR_titpg_venc(Tdm_pagar &dm, QWidget *parent)
    : TTitulosPagarPeriodo(dm, u"TR_titpg_venc"_s, Caption(), u"wwrdgSit"_s,
                           {u"Abertos"_s, u"Liquidados"_s, u"Ambos"_s}, false, parent)
{
    // The base constructor has already run, so extras_ and its layout exist. boletos is this
    // class's own list, apart from escolhas, and its radios don't call escolhaClick().
    wwrdgBoletos = grupo(extras_, u"wwrdgBoletos"_s, u"Considera títulos com boletos"_s,
                         {u"Todos"_s, u"Sim"_s, u"Não"_s}, boletos);
    extras_->layout()->addWidget(wwrdgBoletos);
    // The cast relies on the base class giving extras_ a QHBoxLayout; QLayout itself has no
    // addStretch().
    static_cast<QHBoxLayout *>(extras_->layout())->addStretch(1);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
}

QString TR_titpg_venc::Caption()
{
    return u":: Titulos por Vencimento ::"_s;
}

bool TR_titpg_venc::btnImprimirClick()
{
    if (!periodoValido(u"Data inicial maior que a final!"_s))
        return false;
    bool impresso = false;
    ui::guarded([&] {
        const int boleto = marcada(boletos);
        // Escolha() goes as text here, "0" for Abertos, "1" for Liquidados and "2" for Ambos,
        // while the boleto choice goes as a number. Reordering either list of texts would change
        // what is asked of the procedure.
        const db::RowSet linhas = SP_ERP_CONSRELTIT_PG_VENCTO(
            dm_.Connection(), {.PCOD_EMP = db::currentCompany(),
                               .PCOD_FIL = filtros->CodigoFilial(),
                               .PDT_VECTO_INI = wwdtpIni->date(),
                               .PDT_VECTO_FIM = wwdtpFim->date(),
                               .PSIT_TIT = QString::number(Escolha()),
                               .PTIPO_TIT = filtros->TipoDocumento(),
                               .PCONTA_RESULTADO_RED = filtros->ContaResultado(),
                               .PCOD_CUSTOS = filtros->CentroCusto(),
                               .PORIGEM = filtros->Origem(),
                               .PCOD_FORN = filtros->CodigoFiltro(),
                               .PDATA_BASE = DataBase(),
                               .PBOL_EMI = boleto});
        // This return leaves the lambda alone; impresso stays false and the method still ends
        // through its last line.
        if (linhas.size() == 0) {
            MensagemSistema(u"Não existem dados a serem impressos"_s, u"I"_s);
            return;
        }
        // The texts are taken from the radios by the same indexes sent to the query, so the
        // heading names the options used.
        report::ShowPreview(ImprimeTitulosVencimentoPagar(
                                linhas, impressao(dm_.Connection(), *filtros),
                                escolhas[Escolha()]->text(), boletos[boleto]->text(),
                                wwdtpIni->date(), wwdtpFim->date()),
                            Caption(), this);
        impresso = true;
    });
    return impresso;
}

TR_titpg_emissao::TR_titpg_emissao(QWidget *parent) : TR_titpg_emissao(moduloDoPrograma(), parent)
{
}

TR_titpg_emissao::TR_titpg_emissao(Tdm_pagar &dm, QWidget *parent)
    : TTitulosPagarPeriodo(dm, u"TR_titpg_emissao"_s, Caption(), u"wwrdgTitulos"_s,
                           {u"Abertos"_s, u"Pagos"_s, u"Ambos"_s}, true, parent)
{
    // Nothing is added to the strip in this window, so it is hidden and takes no room in the
    // layout.
    extras_->hide();
    connect(btnImprimir, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

QString TR_titpg_emissao::Caption()
{
    return u":: Titulos por emissão ::"_s;
}

bool TR_titpg_emissao::BitBtn1Click()
{
    if (!periodoValido(u"A data inicial é maior que a final"_s))
        return false;
    bool impresso = false;
    ui::guarded([&] {
        const int origem = filtros->Origem();
        // The origin becomes a letter for this procedure: 1 gives "F", 2 gives "D" and anything
        // else "G". The situation is passed as an integer, unlike the text the due date query
        // takes.
        const db::RowSet linhas = SP_ERP_CONSRELTIT_PG_EMISSAO(
            dm_.Connection(),
            {.PCOD_EMP = db::currentCompany(),
             .PDT_EMISSAO_INI = wwdtpIni->date(),
             .PDT_EMISSAO_FIM = wwdtpFim->date(),
             .PFLAG = origem == 1 ? u"F"_s : origem == 2 ? u"D"_s : u"G"_s,
             .PCOD_FORN = filtros->CodigoFiltro(),
             .PCOD_DIV = filtros->CodigoFilial(),
             .PSIT_TIT = Escolha(),
             .PTIPO_TIT = filtros->TipoDocumento(),
             .PCONTA_RESULTADO_RED = filtros->ContaResultado(),
             .PCENTRO_CUSTO = filtros->CentroCusto(),
             .PLOCAL_EMISSAO = 0,
             .PDATA_BASE = DataBase()});
        if (linhas.size() < 1) {
            MensagemSistema(u"Não existem dados a serem impressos"_s, u"I"_s);
            return;
        }
        // Escolha() != 0 is true for both "Pagos" and "Ambos", so the two print alike in that
        // respect and "Abertos" differs. The average payment term is worked out from the same rows
        // that are printed.
        report::ShowPreview(ImprimeTitulosEmissaoPagar(linhas,
                                                       impressao(dm_.Connection(), *filtros),
                                                       origem, Escolha() != 0,
                                                       PrazoMedioPagamento(linhas),
                                                       wwdtpIni->date(), wwdtpFim->date()),
                            Caption(), this);
        impresso = true;
    });
    return impresso;
}

TR_titpg_pagto::TR_titpg_pagto(QWidget *parent) : TR_titpg_pagto(moduloDoPrograma(), parent) {}

TR_titpg_pagto::TR_titpg_pagto(Tdm_pagar &dm, QWidget *parent)
    : TTitulosPagarPeriodo(dm, u"TR_titpg_pagto"_s, Caption(), u"wwrdgTipoImp"_s,
                           {u"Analítico"_s, u"Sintético"_s}, false, parent)
{
    // Payment has neither extra controls nor a base date. The hidden date group still exists
    // because the base class's escolhaClick() and FormShow() use its widgets.
    extras_->hide();
    posicao->hide();
    // Its origin reads "Fornecedores" and "Despesas"; the observation is the analytic one's.
    filtros->rbFornecedor->setText(u"Fornecedores"_s);
    filtros->rbDespesa->setText(u"Despesas"_s);
    filtros->wwrdgObs->setTitle(u"Observação - Analítico"_s);
    // This window is built with comObservacao false, so the observation group is shown explicitly
    // here.
    filtros->wwrdgObs->show();
    connect(btnImprimir, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

QString TR_titpg_pagto::Caption()
{
    return u":: Titulos por pagamento ::"_s;
}

bool TR_titpg_pagto::BitBtn1Click()
{
    if (!periodoValido(u"A data inicial é maior que a final!"_s))
        return false;
    bool impresso = false;
    ui::guarded([&] {
        const int origem = filtros->Origem();
        // One argument set serves both procedures, with the origin turned into the same F, D and G
        // letters as in the emission report. No base date is sent.
        const SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT_Args a{
            .PCOD_EMP = db::currentCompany(),
            .PDT_PAGTO_INI = wwdtpIni->date(),
            .PDT_PAGTO_FIM = wwdtpFim->date(),
            .PFLAG = origem == 1 ? u"F"_s : origem == 2 ? u"D"_s : u"G"_s,
            .PCOD_FORN = filtros->CodigoFiltro(),
            .PCOD_DIV = filtros->CodigoFilial(),
            .PTIPO_TIT = filtros->TipoDocumento(),
            .PCONTA_RESULTADO_RED = filtros->ContaResultado(),
            .PCOD_CUSTOS = filtros->CentroCusto()};
        // Index 0 is "Analítico". The flag picks both the procedure and the layout, which must
        // agree because the two queries are separate. An empty result isn't stopped here, unlike
        // in the other two windows: the preview opens anyway.
        const bool analitico = Escolha() == 0;
        const db::RowSet linhas = analitico
                                      ? SP_ERP_CONSRELTIT_PG_PAGTO_ANALIT(dm_.Connection(), a)
                                      : SP_ERP_CONSRELTIT_PG_PAGTO_SINT(dm_.Connection(), a);
        report::ShowPreview(ImprimeTitulosPagamentoPagar(linhas,
                                                         impressao(dm_.Connection(), *filtros),
                                                         analitico, wwdtpIni->date(),
                                                         wwdtpFim->date()),
                            Caption(), this);
        // Reached after the preview call returns; an exception in the query or the layout skips it
        // and the method answers false.
        impresso = true;
    });
    return impresso;
}

} // namespace tarvo::payables
