/*
 * Window that asks for branches, a base date, a number of days and three choices, and prints the
 * weekly follow-up of accounts payable. The constructor builds the controls, the first show fills
 * them from the database, and the print action checks the branches before imprime runs the queries
 * and opens the previews. The radio groups are read by button id, so the order of their captions
 * is part of the logic. All database work goes through the connection of the payables module given
 * to the constructor.
 */
#include "payables/ui/rpt_rel_acomp_sem_cp.h"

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
#include "payables/analise_semanal_cp.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/relatorio_acomp_sem_cp.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Gives the default constructor the program's payables module. Without one it throws before any
// part of the window is built.
Tdm_pagar &moduloDoPrograma()
{
    if (Tdm_pagar *dm = dm_pagar())
        return *dm;
    throw Error(u"Módulo de contas a pagar não criado."_s);
}

// A radio group whose buttons' ids are their indexes, the first checked.
QButtonGroup *grupo(QWidget *pai, QBoxLayout *onde, const QString &nome, const QString &titulo,
                    const QStringList &escolhas)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto *l = new QVBoxLayout(g);
    // The buttons are children of the box, so the parent of any button is the whole group box;
    // wwrdgTipoChange relies on this to disable it.
    auto *botoes = new QButtonGroup(g);
    botoes->setObjectName(nome);
    for (int i = 0; i < escolhas.size(); ++i) {
        auto *b = new QRadioButton(escolhas[i], g);
        botoes->addButton(b, i);
        l->addWidget(b);
    }
    // Needs at least one choice in the list. With a button checked from the start, checkedId()
    // gives a valid index.
    botoes->button(0)->setChecked(true);
    onde->addWidget(g);
    return botoes;
}

// Runs one read; false after its message with the database's own.
bool consulta(const QString &erro, const std::function<void()> &leitura)
{
    // Catches Error alone; other exceptions go on to the caller. On false the user has already
    // been told, so callers just stop.
    try {
        leitura();
        return true;
    } catch (const Error &e) {
        MensagemSistema(erro + u" Msg Orig.: "_s + e.message(), u"E"_s);
        return false;
    }
}

} // namespace

TrptrelAcompSemCP::TrptrelAcompSemCP(QWidget *parent)
    : TrptrelAcompSemCP(moduloDoPrograma(), parent)
{
}

TrptrelAcompSemCP::TrptrelAcompSemCP(Tdm_pagar &dm, QWidget *parent) : TfrmTempRel(parent), dm_(dm)
{
    setObjectName(u"TrptrelAcompSemCP"_s);
    setWindowTitle(Caption());
    // Qt deletes the window when it closes, so it must be created with new and not kept on the
    // stack.
    setAttribute(Qt::WA_DeleteOnClose);
    // The base form's own date labels and fields are not used here; the period comes from the base
    // date and the number of columns. The casts give the list a single element type.
    for (QWidget *c : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        c->hide();
    monta();
}

void TrptrelAcompSemCP::monta()
{
    QWidget *b = body();
    auto *corpo = new QVBoxLayout(b);
    auto *filtros = new QGridLayout;
    cxckhbxFilial = new TRyCheckCombo(b);
    cxckhbxFilial->setObjectName(u"cxckhbxFilial"_s);
    cxckhbxFilial->setDelimiter(u","_s);
    wwdtpIni = new QDateEdit(b);
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpIni->setCalendarPopup(true);
    wwdtpIni->setDisplayFormat(u"dd/MM/yyyy"_s);
    spnColunas = new QSpinBox(b);
    spnColunas->setObjectName(u"spnColunas"_s);
    // From one to five days, starting at the full five.
    spnColunas->setRange(1, 5);
    spnColunas->setValue(5);
    filtros->addWidget(new QLabel(u"Filial"_s, b), 0, 0);
    filtros->addWidget(cxckhbxFilial, 0, 1, 1, 3);
    filtros->addWidget(new QLabel(u"Data Base"_s, b), 1, 0);
    filtros->addWidget(wwdtpIni, 1, 1);
    filtros->addWidget(new QLabel(u"Colunas (Dias Subsequentes)"_s, b), 1, 2);
    filtros->addWidget(spnColunas, 1, 3);
    filtros->setColumnStretch(4, 1);
    corpo->addLayout(filtros);
    auto *grupos = new QHBoxLayout;
    wwrdgPesq = grupo(b, grupos, u"wwrdgPesq"_s, u"Pesquisa"_s,
                      {u"Títulos Boleto/Duplicatas"_s, u"Cheques à compensar"_s, u"Ambos"_s});
    wwrdgSituacao = grupo(b, grupos, u"wwrdgSituacao"_s, u"Situação"_s,
                          {u"Aberto"_s, u"Liquidados"_s, u"Ambos"_s});
    wwrdgTipo = grupo(b, grupos, u"wwrdgTipo"_s, u"Tipo"_s, {u"Analítico"_s, u"Sintético"_s});
    grupos->addStretch(1);
    corpo->addLayout(grupos);
    corpo->addStretch(1);
    // Connected after the groups are built, so the initial checking does not call it. A change
    // toggles two buttons, one off and one on; the test lets it act once.
    connect(wwrdgTipo, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            wwrdgTipoChange();
    });
}

QString TrptrelAcompSemCP::Caption()
{
    return u":: Acompanhamento Semanal - C.P ::"_s;
}

void TrptrelAcompSemCP::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window. The flag is set before FormShow, so the filters are loaded once and later shows keep
    // what the user chose.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

// Loads the branches within the scope of the current company and user, checks the first if there
// is one, and starts the base date from the server's clock rather than the workstation's.
void TrptrelAcompSemCP::FormShow()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope scope =
        app::lookupScope(dm_.Connection(), db::currentCompany(), u.userCode);
    PreencheCheckComboFiliais(dm_.Connection(), scope, true, true, cxckhbxFilial);
    if (cxckhbxFilial->itemCount() > 0)
        cxckhbxFilial->setChecked(0, true);
    wwdtpIni->setDate(db::DataServidor(dm_.Connection()).date());
    wwrdgSituacao->button(0)->setChecked(true);
}

void TrptrelAcompSemCP::wwrdgTipoChange()
{
    // The search choice has no effect on the synthetic report. The group is disabled but keeps its
    // selection, which applies again on returning to the analytic one.
    wwrdgPesq->button(0)->parentWidget()->setEnabled(wwrdgTipo->checkedId() == 0);
}

// Builds the branch list for the queries from the checked texts, keeping what precedes the first
// hyphen: "1 - Centro" and "3 - Norte" give "(1,3)". With nothing checked the result is "()",
// which the print action tests for.
QString TrptrelAcompSemCP::ListaFiliais() const
{
    QStringList codigos;
    for (const QString &item : cxckhbxFilial->checkedTexts())
        codigos << item.section(u'-', 0, 0).trimmed();
    return u"("_s + codigos.join(u',') + u")"_s;
}

// Wording for the report heading; the queries receive the button's id instead. The order must
// follow the buttons of wwrdgSituacao, and an id outside the list gives an empty text.
QString TrptrelAcompSemCP::Situacao() const
{
    static const QStringList valores{u"Abertos"_s, u"Liquidados"_s, u"Aberto/Liquidados"_s};
    return valores.value(wwrdgSituacao->checkedId());
}

// The base form's checks come first and can stop the printing. True means the print was attempted,
// not that a preview opened.
bool TrptrelAcompSemCP::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (ListaFiliais() == u"()"_s) {
        MensagemSistema(u"Selecione pelo menos uma Filial!"_s, u"I"_s);
        cxckhbxFilial->setFocus();
        return false;
    }
    ui::guarded([this] { imprime(); });
    stbPainel0->clear();
    return true;
}

void TrptrelAcompSemCP::imprime()
{
    db::Database &db = dm_.Connection();
    const QDate fim = FimAnaliseSemanal(wwdtpIni->date(), spnColunas->value());
    // One set of arguments serves all the queries below, so titles, averages and cheques cover the
    // same branches, period and situation.
    const PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args a{.PCOD_EMP = db::currentCompany(),
                                                .PCOD_DIV = ListaFiliais(),
                                                .PDT_INI = wwdtpIni->date(),
                                                .PDT_FIM = fim,
                                                .PSITUACAO = wwrdgSituacao->checkedId()};
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    const ImpressaoAcompSemanal p{empresa.corporateName, db::DataHoraServidor(db), a.PDT_INI, fim,
                                  Situacao()};
    const QString erroTitulos = u"Erro ao pesquisar dados para Rel. de Boletos/Duplicatas."_s;
    // The synthetic report is a single query and ends here, before the search choice is read.
    if (wwrdgTipo->checkedId() == 1) {
        db::RowSet linhas;
        if (consulta(erroTitulos, [&] { linhas = PRC_ERP_REL_ANALISE_SEM_SINT_CP(db, a); }) &&
            !linhas.isEmpty())
            report::ShowPreview(ImprimeAcompSemanalSintetico(linhas, p), Caption(), this);
        return;
    }
    const int pesquisa = wwrdgPesq->checkedId();
    // Choice 2 enters both this block and the next, giving two separate previews. An empty result
    // here shows its message and goes on to the cheques, while a failed read ends the whole print.
    if (pesquisa == 0 || pesquisa == 2) {
        db::RowSet linhas;
        db::RowSet medias;
        // Both reads share one call: if the averages fail, the titles are not printed without
        // them.
        if (!consulta(erroTitulos, [&] {
                linhas = PRC_ERP_REL_ANALISE_SEM_TIT_CP(db, a);
                medias = PRC_ERP_REL_ANALISE_SEM_AVG_DESPFORN(db, a);
            }))
            return;
        if (linhas.isEmpty())
            MensagemSistema(u"Não existem dados de duplicatas/boletos no período especificado."_s,
                            u"I"_s);
        else
            report::ShowPreview(ImprimeAcompSemanalTitulos(linhas, medias, p), Caption(), this);
    }
    if (pesquisa == 1 || pesquisa == 2) {
        db::RowSet linhas;
        if (!consulta(u"Erro ao pesquisar dados para Rel. de Cheques."_s,
                      [&] { linhas = PRC_ERP_REL_ANALISE_SEM_CHQ_CP(db, a); }))
            return;
        if (linhas.isEmpty())
            MensagemSistema(u"Não existem dados de Cheques no período especificado."_s, u"I"_s);
        else
            report::ShowPreview(ImprimeAcompSemanalCheques(linhas, p), Caption(), this);
    }
}

} // namespace tarvo::payables
