/*
 * Builds the filter window of a cost report, checks what the clerk chose, reads the figures
 * through the report routines and shows them in print previews. monta creates the widgets once, in
 * the constructor, while FormShow fills the lists and dates at the first show. The comparison
 * widgets depend on one another, so three handlers keep their checked, enabled and date states in
 * step. Printing runs from actImprimirExecute, which validates, through Parametros to imprime,
 * where one set of arguments feeds each query. tipoDataCompet_ mirrors the two date radios and has
 * to be set wherever code checks one of them.
 */
#include "payables/ui/rpt_rel_ger_centro_custo.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/relatorio_gerencial_centro_custo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// The delegating constructor evaluates this before any part of the window exists, so a missing
// module ends in an exception and leaves no half-built form behind.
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

// A radio group whose buttons' ids are their indexes, the first checked.
QButtonGroup *grupo(QWidget *pai, QBoxLayout *onde, const QString &nome, const QString &titulo,
                    const QStringList &escolhas, QGroupBox **caixa = nullptr)
{
    // escolhas needs at least one entry, because button(0) is dereferenced below. Each id is the
    // button's position, so checkedId() can go to the routines as a number: in the "Gráfico" group
    // 0 is "Sim" and 1 is "Não". The box and the button group share one object name and are told
    // apart by type.
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto *l = new QHBoxLayout(g);
    auto *botoes = new QButtonGroup(g);
    botoes->setObjectName(nome);
    for (int i = 0; i < escolhas.size(); ++i) {
        auto *b = new QRadioButton(escolhas[i], g);
        botoes->addButton(b, i);
        l->addWidget(b);
    }
    botoes->button(0)->setChecked(true);
    onde->addWidget(g);
    if (caixa)
        *caixa = g;
    return botoes;
}

QString nomeEmpresa()
{
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    return empresa.corporateName;
}

} // namespace

TrptrelGerCentroCusto::TrptrelGerCentroCusto(QWidget *parent)
    : TrptrelGerCentroCusto(moduloDoPrograma(), parent)
{
}

// dm is kept by reference, so it must outlive the window.
TrptrelGerCentroCusto::TrptrelGerCentroCusto(Tdm_pagar &dm, QWidget *parent)
    : TfrmTempRel(parent), dm_(dm)
{
    setObjectName(u"TrptrelGerCentroCusto"_s);
    setWindowTitle(Caption());
    // Closing deletes the window, so create it with new, or switch this attribute off first.
    setAttribute(Qt::WA_DeleteOnClose);
    // The inherited date fields are hidden because this report has its own period in wwdtpIni and
    // wwdtpFim. The casts give the braced list a single element type, which the range-for needs.
    for (QWidget *c : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        c->hide();
    monta();
}

// Creation comes first and the connections last, so the index and check changes made while
// building call no handler before every widget they touch exists.
void TrptrelGerCentroCusto::monta()
{
    QWidget *b = body();
    auto *corpo = new QVBoxLayout(b);
    auto *filtros = new QGridLayout;
    cbbFilial = new QComboBox(b);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cxckhbxCentroCusto = new TRyCheckCombo(b);
    cxckhbxCentroCusto->setObjectName(u"cxckhbxCentroCusto"_s);
    cxckhbxCentroCusto->setDelimiter(u","_s);
    wwdtpIni = editData(b, u"wwdtpIni"_s);
    wwdtpFim = editData(b, u"wwdtpFim"_s);
    filtros->addWidget(new QLabel(u"Filial"_s, b), 0, 0);
    filtros->addWidget(cbbFilial, 0, 1, 1, 3);
    filtros->addWidget(new QLabel(u"Centro de Custo"_s, b), 1, 0);
    filtros->addWidget(cxckhbxCentroCusto, 1, 1, 1, 3);
    filtros->addWidget(new QLabel(u"Período"_s, b), 2, 0);
    filtros->addWidget(wwdtpIni, 2, 1);
    filtros->addWidget(new QLabel(u"à"_s, b), 2, 2);
    filtros->addWidget(wwdtpFim, 2, 3);
    filtros->setColumnStretch(4, 1);
    corpo->addLayout(filtros);

    auto *linha1 = new QHBoxLayout;
    QGroupBox *caixaRegime = nullptr;
    wwrdgRegime = grupo(b, linha1, u"wwrdgRegime"_s, u"Regime"_s,
                        {u"Caixa (Dt.Pagto)"_s, u"Competência"_s}, &caixaRegime);
    // The date basis apart from the regime's own choices.
    auto *base = new QFrame(caixaRegime);
    // The frame is the parent of both date radios. That makes them exclusive with each other only,
    // and lets wwrdgRegimeClick show or hide the pair in one call.
    base->setFrameShape(QFrame::StyledPanel);
    auto *lb = new QHBoxLayout(base);
    lb->setContentsMargins(4, 0, 4, 0);
    rdbDtVecto = new QRadioButton(u"Dt.Vecto"_s, base);
    rdbDtVecto->setObjectName(u"rdbDtVecto"_s);
    rdbDtEmissao = new QRadioButton(u"Dt.Emissao"_s, base);
    rdbDtEmissao->setObjectName(u"rdbDtEmissao"_s);
    lb->addWidget(rdbDtVecto);
    lb->addWidget(rdbDtEmissao);
    caixaRegime->layout()->addWidget(base);
    rdbDtVecto->setChecked(true);
    wwrdgTitulos = grupo(b, linha1, u"wwrdgTitulos"_s, u"Título"_s,
                         {u"Geral"_s, u"Fornecedor"_s, u"Despesa"_s});
    linha1->addStretch(1);
    corpo->addLayout(linha1);
    auto *linha2 = new QHBoxLayout;
    wwrdgAgrupamento = grupo(b, linha2, u"wwrdgAgrupamento"_s, u"Agrupamento"_s,
                             {u"Centro de Custo/Mês"_s, u"Mês/Centro de Custo"_s});
    wwrdgGrafico = grupo(b, linha2, u"wwrdgGrafico"_s, u"Gráfico"_s, {u"Sim"_s, u"Não"_s});
    linha2->addStretch(1);
    corpo->addLayout(linha2);

    auto *comparacao = new QHBoxLayout;
    chkComparar = new QCheckBox(u"Comparar com:"_s, b);
    chkComparar->setObjectName(u"chkComparar"_s);
    cxcbbPeriodo = new QComboBox(b);
    cxcbbPeriodo->setObjectName(u"cxcbbPeriodo"_s);
    cxcbbPeriodo->addItems(
        {u"Ano anterior"_s, u"Mês anterior"_s, u"Quinzena anterior"_s, u"Semana anterior"_s});
    // Adding items to an empty combo selects the first one. Index -1 restores "nothing chosen",
    // which actImprimirExecute tests for.
    cxcbbPeriodo->setCurrentIndex(-1);
    chkSelecionaPeriodo = new QCheckBox(u"Selecionar Período"_s, b);
    chkSelecionaPeriodo->setObjectName(u"chkSelecionaPeriodo"_s);
    wwdtpIniComparativa = editData(b, u"wwdtpIniComparativa"_s);
    lblA = new QLabel(u"à"_s, b);
    wwdtpFimComparativa = editData(b, u"wwdtpFimComparativa"_s);
    for (QWidget *w :
         std::initializer_list<QWidget *>{chkComparar, cxcbbPeriodo, chkSelecionaPeriodo,
                                          wwdtpIniComparativa, lblA, wwdtpFimComparativa})
        comparacao->addWidget(w);
    comparacao->addStretch(1);
    corpo->addLayout(comparacao);
    corpo->addStretch(1);

    // clicked comes from the clerk's action and not from setChecked, so code that changes these
    // boxes must also bring the dependent widgets up to date itself.
    connect(chkComparar, &QCheckBox::clicked, this, [this] { chkCompararClick(); });
    connect(chkSelecionaPeriodo, &QCheckBox::clicked, this, [this] { chkSelecionaPeriodoClick(); });
    connect(cxcbbPeriodo, &QComboBox::currentIndexChanged, this,
            [this] { cxcbbPeriodoPropertiesChange(); });
    // While comparing, a new base period makes the comparison dates stale, so they are worked out
    // again. With the comparison off they are left alone.
    connect(wwdtpIni, &QDateEdit::dateChanged, this, [this] {
        if (chkComparar->isChecked())
            cxcbbPeriodoPropertiesChange();
    });
    connect(wwdtpFim, &QDateEdit::dateChanged, this, [this] {
        if (chkComparar->isChecked())
            cxcbbPeriodoPropertiesChange();
    });
    connect(wwrdgRegime, &QButtonGroup::idClicked, this, [this] { wwrdgRegimeClick(); });
    // Parametros and textoRegime read tipoDataCompet_, not the radios: 0 stands for the due date,
    // 1 for the issue date.
    connect(rdbDtVecto, &QRadioButton::clicked, this, [this] { tipoDataCompet_ = 0; });
    connect(rdbDtEmissao, &QRadioButton::clicked, this, [this] { tipoDataCompet_ = 1; });
    // Nothing has been clicked yet, so both handlers are called by hand to give the widgets their
    // starting state: comparison disabled, date frame hidden under the cash regime.
    chkCompararClick();
    wwrdgRegimeClick();
}

QString TrptrelGerCentroCusto::Caption()
{
    return u":: Gerencial por Centro de Custo ::"_s;
}

void TrptrelGerCentroCusto::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. It must not reload the lists, which would discard the clerk's choices. The flag is
    // set before FormShow, so a failed load is not repeated at the next show.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TrptrelGerCentroCusto::FormShow()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope scope =
        app::lookupScope(dm_.Connection(), db::currentCompany(), u.userCode);
    PreencheComboFiliais(dm_.Connection(), scope, true, cbbFilial);
    // An empty list gets index -1, and Parametros then reads an empty text as branch 0.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    PreencheCheckComboCentrosCusto(dm_.Connection(), scope, u"DESCRICAO"_s, true, true,
                                   cxckhbxCentroCusto);
    if (cxckhbxCentroCusto->itemCount() > 0)
        cxckhbxCentroCusto->setChecked(0, true);
    // The date comes from the database server, so a wrong clock on the workstation does not shift
    // the default period.
    const QDate hoje = db::DataServidor(dm_.Connection()).date();
    for (QDateEdit *d : {wwdtpIni, wwdtpFim, wwdtpIniComparativa, wwdtpFimComparativa})
        d->setDate(hoje);
    rdbDtVecto->setChecked(true);
    // setChecked does not emit clicked, so the field behind the radios is reset here as well.
    tipoDataCompet_ = 0;
}

void TrptrelGerCentroCusto::chkCompararClick()
{
    const bool compara = chkComparar->isChecked();
    // Turning the comparison off also clears both ways of choosing its period. The free-period box
    // can therefore not stay checked on its own, which matters because imprime looks at that box
    // alone.
    if (!compara) {
        chkSelecionaPeriodo->setChecked(false);
        cxcbbPeriodo->setCurrentIndex(-1);
    }
    chkSelecionaPeriodo->setEnabled(compara);
    // The fixed list and the free dates exclude each other: with the comparison on, exactly one of
    // them is enabled.
    cxcbbPeriodo->setEnabled(compara && !chkSelecionaPeriodo->isChecked());
    const bool livre = compara && chkSelecionaPeriodo->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{wwdtpIniComparativa, lblA, wwdtpFimComparativa})
        w->setEnabled(livre);
}

void TrptrelGerCentroCusto::chkSelecionaPeriodoClick()
{
    const bool livre = chkSelecionaPeriodo->isChecked();
    // Dropping the fixed choice keeps PPERIODO at -1 while the clerk types the dates.
    if (livre)
        cxcbbPeriodo->setCurrentIndex(-1);
    cxcbbPeriodo->setEnabled(!livre);
    for (QWidget *w :
         std::initializer_list<QWidget *>{wwdtpIniComparativa, lblA, wwdtpFimComparativa})
        w->setEnabled(livre);
}

void TrptrelGerCentroCusto::cxcbbPeriodoPropertiesChange()
{
    // The result depends on the start date and the chosen index alone. Without a result the
    // comparison dates stay as they were.
    const auto p = PeriodoComparativo(wwdtpIni->date(), cxcbbPeriodo->currentIndex());
    if (!p)
        return;
    wwdtpIniComparativa->setDate(p->inicio);
    wwdtpFimComparativa->setDate(p->fim);
}

void TrptrelGerCentroCusto::wwrdgRegimeClick()
{
    const bool competencia = wwrdgRegime->checkedId() == 1;
    // The due or issue date applies only to "Competência", whose id is 1, so the frame is hidden
    // for the cash regime.
    rdbDtVecto->parentWidget()->setVisible(competencia);
}

QString TrptrelGerCentroCusto::ListaCentrosCusto() const
{
    QStringList codigos;
    // The code is the text before the first hyphen: items "12-ADM" and "15-OBRA" give "(12,15)".
    // actImprimirExecute relies on the exact text "()" to detect that nothing is checked.
    for (const QString &item : cxckhbxCentroCusto->checkedTexts())
        codigos << item.section(u'-', 0, 0);
    return u"("_s + codigos.join(u',') + u")"_s;
}

PRC_ERP_GERENCIAL_CENTRODECUSTO_Args TrptrelGerCentroCusto::Parametros() const
{
    // The branch code is cut from the combo's text, so "001-MATRIZ" gives 1 and a text with no
    // leading number gives 0. PPERIODOFIXO is "S" whenever the free period is off, even without a
    // comparison; PCOMPARA tells the two cases apart.
    return {.PCOD_EMP = db::currentCompany(),
            .PCOD_DIV = cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt(),
            .PCENTROCUSTO = ListaCentrosCusto(),
            .PTIPO = wwrdgTitulos->checkedId(),
            .PREGIME = wwrdgRegime->checkedId(),
            .PAGRUPAMENTO = wwrdgAgrupamento->checkedId(),
            .PGRAFICO = wwrdgGrafico->checkedId(),
            .PDATA_INI = wwdtpIni->date(),
            .PDATA_FIM = wwdtpFim->date(),
            .PCOMPARA = chkComparar->isChecked() ? u"S"_s : u"N"_s,
            .PPERIODOFIXO = chkSelecionaPeriodo->isChecked() ? u"N"_s : u"S"_s,
            .PPERIODO = cxcbbPeriodo->currentIndex(),
            .PDATA_INI_COMP = wwdtpIniComparativa->date(),
            .PDATA_FIM_COMP = wwdtpFimComparativa->date(),
            .PTIPO_DATA_COMPET = tipoDataCompet_};
}

QString TrptrelGerCentroCusto::textoRegime() const
{
    if (wwrdgRegime->checkedId() == 0)
        return u"Caixa(Dt.Pagto)"_s;
    return tipoDataCompet_ == 1 ? u"Competência(Dt.Emissão)"_s : u"Competência(Dt.Vencto)"_s;
}

bool TrptrelGerCentroCusto::actImprimirExecute()
{
    // The base form's own checks come first, and a refusal there ends the print.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    // A fixed comparison needs an entry from the list. A free period passes, since its dates come
    // from the two date fields.
    if (chkComparar->isChecked() && !chkSelecionaPeriodo->isChecked() &&
        cxcbbPeriodo->currentIndex() < 0) {
        MensagemSistema(u"Informe o período a ser comparado!"_s, u"I"_s);
        cxcbbPeriodo->setFocus();
        return false;
    }
    const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args a = Parametros();
    if (a.PCENTROCUSTO == u"()"_s) {
        MensagemSistema(u"Escolha pelo menos um centro de custo!"_s, u"I"_s);
        cxckhbxCentroCusto->setFocus();
        return false;
    }
    // Starts as false, so an exception out of imprime cannot be reported as a successful print.
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(a); });
    stbPainel0->clear();
    return impresso;
}

namespace {

// Runs one read; false after its message with the database's own.
bool consulta(const QString &erro, const std::function<void()> &leitura)
{
    // Only Error is turned into a message here; other exceptions pass on to the guard around
    // imprime.
    try {
        leitura();
        return true;
    } catch (const Error &e) {
        MensagemSistema(erro + u" Msg.Original: "_s + e.message(), u"E"_s);
        return false;
    }
}

} // namespace

bool TrptrelGerCentroCusto::imprime(const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args &a)
{
    db::Database &db = dm_.Connection();
    db::RowSet principal;
    db::RowSet porMes;
    // The || stops at the first failed read, so the clerk gets one message. The per-month totals
    // are read even without charts, because a free comparison takes its total from them.
    if (!consulta(u"Erro ao realizar pesquisa do relatório!"_s,
                  [&] { principal = PRC_ERP_GERENCIAL_CENTRODECUSTO(db, a); }) ||
        !consulta(u"Erro ao realizar pesquisar para Gráfico Linha!"_s,
                  [&] { porMes = PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTAISPORMES(db, a); }))
        return false;
    if (principal.isEmpty()) {
        MensagemSistema(u"Não há resultados a serem exibidos nesse período!"_s, u"I"_s);
        return false;
    }
    // "Sim" is the first button, so id 0 asks for the charts. The two reads below serve only the
    // chart page and are skipped otherwise.
    const bool graficos = a.PGRAFICO == 0;
    db::RowSet porCentro;
    db::RowSet comparacao;
    if (graficos && (!consulta(u"Erro ao realizar pesquisa para Gráfico Pizza!"_s, [&] {
            porCentro = PRC_ERP_GRAFICO_GERCENTRODECUSTO_TOTCENTROCUSTO(db, a);
        }) || !consulta(u"Erro ao realizar pesquisa para Gráfico de Barras!"_s, [&] {
            comparacao = PRC_ERP_GRAFICO_GERCENTRODECUSTO_ANALISECENTROCUSTO(db, a);
        })))
        return false;
    static const QStringList titulos{u"Geral"_s, u"Fornecedor"_s, u"Despesa"_s};
    const ImpressaoGerencial p{nomeEmpresa(),
                               db::DataHoraServidor(db),
                               cbbFilial->currentText(),
                               cxckhbxCentroCusto->text(),
                               titulos.value(a.PTIPO),
                               textoRegime(),
                               a.PDATA_INI,
                               a.PDATA_FIM,
                               a.PDATA_INI_COMP,
                               a.PDATA_FIM_COMP};
    // A free comparison totals one row's figure: the per-month result's last.
    std::optional<double> livre;
    if (chkSelecionaPeriodo->isChecked())
        livre = porMes.value(porMes.size() - 1, u"VR_COMPARADO"_s).toDouble();
    // PAGRUPAMENTO 1 groups by month and then cost centre. The other layout alone receives livre,
    // which stays empty unless the period was chosen freely.
    ui::guarded([&] {
        report::ShowPreview(a.PAGRUPAMENTO == 1 ? ImprimeGerencialMesCentro(principal, p)
                                                : ImprimeGerencialCentroMes(principal, p, livre),
                            Caption(), this);
    });
    // The charts open as a second preview after the tables, reusing the same header data.
    if (graficos)
        report::ShowPreview(ImprimeGraficosGerencial(GraficoComparacaoCentroCusto(comparacao),
                                                     GraficoTotalPorCentroCusto(porCentro),
                                                     GraficoTotalPorPeriodo(porMes), p),
                            Caption(), this);
    return true;
}

} // namespace tarvo::payables
