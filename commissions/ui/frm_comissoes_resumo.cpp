/*
 * Builds one parameter window that serves two commission reports, with a flag fixed at
 * construction choosing the controls, the validation and the stored procedure. Each
 * non-spontaneous show refills the lists and resets the dates. Printing turns the chosen texts and
 * radio ids into procedure arguments, runs the query and hands the rows, with a description of the
 * filters, to the preview. Branch and seller codes are read back from the displayed text, so list
 * entries must keep their code before the first hyphen.
 */
#include "commissions/ui/frm_comissoes_resumo.h"

#include "commissions/comissao_resumo.h"
#include "commissions/relatorio_comissao_resumo.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::commissions::ui {

using namespace Qt::StringLiterals;

namespace {

// Takes what stands before the first hyphen, trims it and converts it: "003 - Centro" gives 3.
// Empty text or text with no leading number gives 0, the value that printing treats as all
// sellers.
int codigoDaLinha(const QString &linha)
{
    return linha.section(u'-', 0, 0).trimmed().toInt();
}

QDateEdit *novaData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// Button ids follow the position in `opcoes`, starting at 0, and printing derives the procedure
// codes from them, so reordering the options changes what is queried. The list must hold at least
// one option, because button 0 is checked unconditionally; that also means checkedButton() has a
// button to return from the start.
QButtonGroup *grupo(QWidget *parent, QVBoxLayout *destino, const QString &nome,
                    const QString &titulo, const QStringList &opcoes)
{
    auto *box = new QGroupBox(titulo, parent);
    box->setObjectName(nome);
    auto *g = new QButtonGroup(box);
    auto *l = new QHBoxLayout(box);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *b = new QRadioButton(opcoes[i], box);
        g->addButton(b, i);
        l->addWidget(b);
    }
    l->addStretch();
    g->button(0)->setChecked(true);
    destino->addWidget(box);
    return g;
}

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

TfrmComissoesResumo::TfrmComissoesResumo(bool faturamento, QWidget *parent)
    : TfrmComissoesResumo(db::TRyApplicationContext::ADOConnection(), faturamento, parent)
{
}

TfrmComissoesResumo::TfrmComissoesResumo(db::Database &db, bool faturamento, QWidget *parent)
    : TfrmTempRel(parent), db_(db), faturamento_(faturamento)
{
    setObjectName(Classe(faturamento));
    setWindowTitle(Caption(faturamento));
    // Closing destroys the window, so it has to be created with new, and a pointer kept by a
    // caller dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
    // The two variants register under different keys. The destructor must pass the same key, which
    // it can because `faturamento_` is const.
    tarvo::ui::registraInstanciaUnica(Classe(faturamento_), this);
}

TfrmComissoesResumo::~TfrmComissoesResumo()
{
    tarvo::ui::retiraInstanciaUnica(Classe(faturamento_), this);
}

QString TfrmComissoesResumo::Classe(bool faturamento)
{
    return faturamento ? u"TfrmComissoesVI"_s : u"TfrmComissoesV"_s;
}

QString TfrmComissoesResumo::Caption(bool faturamento)
{
    return faturamento ? u":: Comissões VI (Faturamento) ::"_s
                       : u":: Comissões V (Liquidação) ::"_s;
}

// Hides the date labels and fields inherited from the base form, since this window has its own
// period controls. The casts give the mixed widget types one common type, which the braced list
// needs.
void TfrmComissoesResumo::monta()
{
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto *form = new QFormLayout;
    // Only one of the two branch controls is created and the other stays null. FormShow and
    // filiaisMarcadas test `lstFiliais` to tell the variants apart, so it must not be created for
    // V.
    if (faturamento_) {
        lstFiliais = new QListWidget(body());
        lstFiliais->setObjectName(u"lstFiliais"_s);
        lstFiliais->setMaximumHeight(110);
        form->addRow(u"Filial"_s, lstFiliais);
    } else {
        cbbFilial = new QComboBox(body());
        cbbFilial->setObjectName(u"cbbFilial"_s);
        cbbFilial->setMinimumContentsLength(28);
        form->addRow(u"Filial"_s, cbbFilial);
    }
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumContentsLength(28);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    dtpInicial = novaData(body(), u"dtpInicial"_s);
    dtpFinal = novaData(body(), u"dtpFinal"_s);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtpInicial);
    periodo->addWidget(dtpFinal);
    periodo->addStretch();
    form->addRow(u"Período"_s, periodo);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    // `rgTipoData` stays null in V, so it may be used only under `faturamento_`.
    if (faturamento_)
        rgTipoData = grupo(body(), layout, u"rgTipoData"_s, u"Tipo de Data"_s,
                           {u"Do Pedido"_s, u"Da Entrega"_s});
    rgTipoConsulta = grupo(body(), layout, u"rgTipoConsulta"_s, u"Tipo de Consulta"_s,
                           {faturamento_ ? u"Em Aberto"_s : u"Em aberto"_s, u"Quitados"_s});
    layout->addStretch();
}

void TfrmComissoesResumo::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Skipping them keeps the user's selections from being reset.
    if (!event->spontaneous())
        tarvo::ui::guarded([this] { FormShow(); });
}

// Clears and refills everything, so a repeated call discards earlier choices: all branches are
// ticked again in VI, the first entries are selected and both dates return to today.
void TfrmComissoesResumo::FormShow()
{
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    if (lstFiliais) {
        lstFiliais->clear();
        for (const app::LookupItem &i : app::ComboFiliais(db_, scope, true)) {
            // Giving the list to the item's constructor both inserts the item and passes its
            // ownership to the list.
            auto *item = new QListWidgetItem(i.text, lstFiliais);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    } else {
        PreencheComboFiliais(db_, scope, true, cbbFilial);
        // With no entries the index is -1 and the current text is empty, which codigoDaLinha turns
        // into 0.
        cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    }
    PreencheComboVendedoresAtivos(db_, scope, true, cbbVendedor);
    cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    // Today is taken from the database server, so a wrong workstation clock does not shift the
    // default period.
    const QDate hoje = db::DataServidor(db_).date();
    dtpInicial->setDate(hoje);
    dtpFinal->setDate(hoje);
}

// Returns codes in list order. In V there is no list and the result is empty.
QList<int> TfrmComissoesResumo::filiaisMarcadas() const
{
    QList<int> codigos;
    if (!lstFiliais)
        return codigos;
    for (int i = 0; i < lstFiliais->count(); ++i)
        if (lstFiliais->item(i)->checkState() == Qt::Checked)
            codigos << codigoDaLinha(lstFiliais->item(i)->text());
    return codigos;
}

// Returns false only when the VI validation refuses the input; otherwise it opens the preview and
// returns true, whatever number of rows came back.
bool TfrmComissoesResumo::actImprimirExecute()
{
    const int vendedor = codigoDaLinha(cbbVendedor->currentText());
    ImpressaoResumo p;
    p.faturamento = faturamento_;
    p.todosVendedores = vendedor == 0;
    p.inicio = dtpInicial->date();
    p.fim = dtpFinal->date();
    p.emissao = db::DataHoraServidor(db_);
    p.vendedor = cbbVendedor->currentText();
    p.tipoConsulta = rgTipoConsulta->checkedButton()->text();
    db::RowSet rows;
    if (faturamento_) {
        const QList<int> filiais = filiaisMarcadas();
        // A refused input shows the message and moves the focus: to the branch list when nothing
        // is ticked, otherwise to the final date.
        if (const auto m = ValidaComissaoVI(filiais, p.inicio, p.fim)) {
            MensagemSistema(*m, u"I"_s);
            (filiais.isEmpty() ? static_cast<QWidget *>(lstFiliais) : dtpFinal)->setFocus();
            return false;
        }
        // Builds the text for the report, not for the query: branches 1 and 12 become "(001,012)",
        // while the procedure receives the integers.
        QStringList textos;
        for (int f : filiais)
            textos << QStringLiteral("%1").arg(f, 3, 10, QLatin1Char('0'));
        p.filial = u"("_s + textos.join(u',') + u")"_s;
        p.tipoData = rgTipoData->checkedButton()->text();
        SP_ERP_COMISSAO_POR_VENDEDOR_FAT_Args a;
        a.PCOD_EMP = db::currentCompany();
        a.PCOD_DIV = filiais;
        // Radio ids start at 0 and the procedure's codes at 1, so "Do Pedido" is sent as 1 and "Da
        // Entrega" as 2. The query type below is shifted in the same way.
        a.PTIPO_DATA = rgTipoData->checkedId() + 1;
        a.PDT_INI = p.inicio;
        a.PDT_FIM = p.fim;
        a.PCOD_VEND = vendedor;
        a.PTIPO_CONS = rgTipoConsulta->checkedId() + 1;
        rows = SP_ERP_COMISSAO_POR_VENDEDOR_FAT(db_, a);
    } else {
        // V passes the dates as they are, a final date before the initial one included.
        p.filial = cbbFilial->currentText();
        SP_ERP_COMISSAO_POR_VENDEDOR_LIQ_Args a;
        a.PCOD_EMP = db::currentCompany();
        // V sends a single branch code, where VI sends a list.
        a.PCOD_DIV = codigoDaLinha(cbbFilial->currentText());
        a.PDT_INI = p.inicio;
        a.PDT_FIM = p.fim;
        a.PCOD_VEND = vendedor;
        a.PTIPO_CONS = rgTipoConsulta->checkedId() + 1;
        rows = SP_ERP_COMISSAO_POR_VENDEDOR_LIQ(db_, a);
    }
    report::ShowPreview(ImprimeComissaoResumo(rows, p), windowTitle(), this);
    return true;
}

} // namespace tarvo::commissions::ui
