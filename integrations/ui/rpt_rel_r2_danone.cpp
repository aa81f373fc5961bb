/*
 * Runs the Danone R2 report from one set of filters, either as a print preview or as an Excel
 * workbook. FormShow fills the branch and seller lists and sets the period to today; filtros()
 * then checks the screen and turns it into the query's arguments, or shows why it cannot. Both
 * actions call it first, fetch their data while an Ocupado object shows the wait state, and stop
 * with the same notice when nothing comes back.
 */
#include "integrations/ui/rpt_rel_r2_danone.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "reports/report_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

const QString kSemDados = u"Não a dados para serem exportados."_s;

// The hourglass and "Aguarde..." while the action works, cleared at every end.
class Ocupado {
public:
    // The label is borrowed, so it has to outlive this object. Qt stacks override cursors, which
    // is why the one set here needs exactly one restore in the destructor.
    explicit Ocupado(QLabel *status) : status_(status)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        status_->setText(u"Aguarde..."_s);
    }
    ~Ocupado()
    {
        QApplication::restoreOverrideCursor();
        status_->clear();
    }
    // A copy would restore the cursor twice for a single set.
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    QLabel *status_;
};

} // namespace

QString TrptrelR2Danone::Caption()
{
    return u":: Relatório R2 - Danone ::"_s;
}

TrptrelR2Danone::TrptrelR2Danone(db::Database &db, QWidget *parent)
    : reports::TfrmRelatorioVendas(db, u"rptrelR2Danone"_s, Caption(), u"UR_rptrelR2Danone"_s,
                                   parent)
{
    auto *form = new QFormLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumWidth(260);
    edtDiasCorridos = new QLineEdit(body());
    edtDiasCorridos->setObjectName(u"edtDiasCorridos"_s);
    edtDiasCorridos->setMaxLength(3);
    edtDiasCorridos->setFixedWidth(60);
    // The pattern also accepts an empty text, so a missing number of days is left for filtros() to
    // report; the largest value that can be typed is 999.
    edtDiasCorridos->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,3}"_s), edtDiasCorridos));
    btnExportar = new QPushButton(u"Exportar Dados"_s, body());
    btnExportar->setObjectName(u"MicrosoftExcel1"_s);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(grpPeriodo);
    form->addRow(u"Dias Corridos"_s, edtDiasCorridos);
    form->addRow(btnExportar);
    connect(btnExportar, &QPushButton::clicked, this, [this] { MicrosoftExcel1Click(); });
}

void TrptrelR2Danone::FormShow()
{
    reports::TfrmRelatorioVendas::FormShow();
    // The user's visible branches of the current company, the first chosen.
    PreencheFiliaisVisiveis(cbbFilial, false);
    PreencheComboVendedores(db_, EscopoUsuario(), true, cbbVendedor);
    // "000-TODOS" first and chosen, whatever the user's visible sellers give.
    int todos = cbbVendedor->findText(u"000-TODOS"_s, Qt::MatchStartsWith);
    // findText gives -1 when no item starts with the text; the item is then inserted at the top
    // and its index is 0. An item already in the list is selected where it stands, so it is not
    // duplicated.
    if (todos < 0) {
        cbbVendedor->insertItem(0, u"000-TODOS"_s, 0);
        todos = 0;
    }
    cbbVendedor->setCurrentIndex(todos);
    // The date is read once so that both ends of the period agree even if midnight passes between
    // the two calls.
    const QDate hoje = QDate::currentDate();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

std::optional<PRC_ERP_R2_DANONE_Args> TrptrelR2Danone::filtros()
{
    // No selection becomes nullopt and not 0, so that ConfereR2Danone can tell a missing branch
    // from a branch code.
    const std::optional<int> filial =
        cbbFilial->currentIndex() < 0
            ? std::nullopt
            : std::optional<int>(reports::CodigoItem(cbbFilial->currentText()));
    if (const auto r = ConfereR2Danone(wwdtpIni->date(), wwdtpFim->date(), filial,
                                       edtDiasCorridos->text())) {
        MensagemSistema(*r, u"I"_s);
        // The edit to focus is found by comparing the message's exact wording, so a text changed
        // in ConfereR2Danone has to be changed here too, or the focus stops moving. Other messages
        // leave the focus alone.
        if (*r == u"Selecione pelo menos uma Filial!"_s)
            cbbFilial->setFocus();
        else if (*r == u"Informe os dias corridos."_s)
            edtDiasCorridos->setFocus();
        return std::nullopt;
    }
    return PRC_ERP_R2_DANONE_Args{
        .PCOD_EMP = db::currentCompany(),
        .PCOD_DIV = *filial,
        .PVENDEDOR = cbbVendedor->currentIndex() < 0
                         ? 0
                         : reports::CodigoItem(cbbVendedor->currentText()),
        .PDT_INI = wwdtpIni->date(),
        .PDT_FIM = wwdtpFim->date(),
        .PDCORRIDOS = edtDiasCorridos->text().trimmed().toInt()};
}

bool TrptrelR2Danone::actImprimirExecute()
{
    // The call names TfrmTempRel itself, so an override in TfrmRelatorioVendas would not run here.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Both are declared outside the block because the preview needs them after it; the block's end
    // removes the wait cursor before the preview opens.
    std::optional<PRC_ERP_R2_DANONE_Args> a;
    QList<LinhaR2Danone> linhas;
    {
        const Ocupado ocupado(stbPainel0);
        a = filtros();
        if (!a)
            return false;
        try {
            linhas = PRC_ERP_R2_DANONE(db_, *a);
        } catch (const Error &e) {
            MensagemSistema(u"Erro ao processar dados da pesquisa! - Msg. Org: "_s + e.message(),
                            u"E"_s);
            return false;
        }
    }
    if (linhas.isEmpty()) {
        MensagemSistema(kSemDados, u"I"_s);
        return false;
    }
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    report::ShowPreview(DesenhaR2Danone(linhas, {empresa.corporateName, a->PDT_INI, a->PDT_FIM,
                                                 db_.serverDateTime()}),
                        Caption(), this);
    return true;
}

void TrptrelR2Danone::MicrosoftExcel1Click()
{
    // Follows the steps of actImprimirExecute, but PlanilhasR2Danone takes the arguments and
    // returns finished sheets, so the filters need not outlive the block.
    QList<XlsxWriter> planilhas;
    {
        const Ocupado ocupado(stbPainel0);
        const std::optional<PRC_ERP_R2_DANONE_Args> a = filtros();
        if (!a)
            return;
        db::TRyApplicationContextCompanyData empresa;
        db::TRyApplicationContext::GetCompanyData(empresa);
        try {
            planilhas = PlanilhasR2Danone(db_, *a,
                                          {empresa.corporateName, db_.serverDateTime().date()});
        } catch (const Error &e) {
            MensagemSistema(u"Erro ao processar dados da pesquisa! - Msg. Org: "_s + e.message(),
                            u"E"_s);
            return;
        }
    }
    if (planilhas.isEmpty()) {
        MensagemSistema(kSemDados, u"I"_s);
        return;
    }
    // The dialog comes after the sheets are built, so no name is asked for an empty result;
    // cancelling drops the sheets and writes nothing.
    const QString caminho = ui::EscolheArquivo({.tipo = ui::PedidoArquivo::Tipo::Salvar,
                                                .titulo = u"Salvar Planilha"_s,
                                                .inicio = u"Relatório R2 - Vendedor.xlsx"_s,
                                                .filtro = u"Planilhas (*.xlsx)"_s,
                                                .sufixoPadrao = u"xlsx"_s});
    if (caminho.isEmpty())
        return;
    // A failed save returns from the handler, so openExportedFile is reached only after
    // saveWorkbook has ended without an Error.
    try {
        XlsxWriter::saveWorkbook(planilhas, caminho);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    ui::openExportedFile(caminho);
}

} // namespace tarvo::integrations
