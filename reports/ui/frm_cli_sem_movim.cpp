/*
 * Collects the filters for the report of customers without movement and shows it in a preview. The
 * base form supplies the body, the period fields and the status handling; this class adds sellers,
 * movement type and the number of months. FormShow fills the lists, and actImprimirExecute runs
 * imprime, which validates, queries and then draws. Validation failures return before the database
 * is queried.
 */
#include "reports/ui/frm_cli_sem_movim.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/customers_without_movement.h"
#include "reports/report_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

QPointer<TfrmCliSemMovim> frmCliSemMovim;

namespace {

// Converts the typed months, ignoring blanks at the ends: " 12 " gives 12, while "abc" or "1,5"
// throws an Error quoting the text as typed.
int mesesDigitados(const QString &texto)
{
    bool ok = false;
    const int meses = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Error(u"'%1' não é um valor inteiro válido."_s.arg(texto));
    return meses;
}

} // namespace

TfrmCliSemMovim::TfrmCliSemMovim(QWidget *parent)
    : TfrmCliSemMovim(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCliSemMovim::TfrmCliSemMovim(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmCliSemMovim"_s, Caption(), u"UfrmCliSemMovim"_s, parent)
{
    // The constructor started last owns the global pointer, which is why the destructor compares
    // before clearing it.
    frmCliSemMovim = this;
    auto *form = new QFormLayout(body());
    cxckhbxFiltroVendedor = new TRyCheckCombo(body());
    cxckhbxFiltroVendedor->setObjectName(u"cxckhbxFiltroVendedor"_s);
    cxckhbxFiltroVendedor->setDelimiter(u","_s);
    cxckhbxFiltroVendedor->setMinimumWidth(300);
    form->addRow(u"Vendedor"_s, cxckhbxFiltroVendedor);
    cbbTipoMovto = new QComboBox(body());
    cbbTipoMovto->setObjectName(u"cbbTipoMovto"_s);
    cbbTipoMovto->setMinimumWidth(300);
    form->addRow(u"Tipo de Movimento"_s, cbbTipoMovto);
    // The inherited period is given another role here: it is the registration range of customers
    // to disregard, not the period analysed, which comes from edtQtdMeses.
    grpPeriodo->setTitle(u"Desprezar clientes cadastrados entre"_s);
    form->addRow(grpPeriodo);
    edtQtdMeses = new QLineEdit(body());
    edtQtdMeses->setObjectName(u"edtQtdMeses"_s);
    edtQtdMeses->setMaximumWidth(60);
    form->addRow(u"Últ. Meses para Análise"_s, edtQtdMeses);
}

TfrmCliSemMovim::~TfrmCliSemMovim()
{
    if (frmCliSemMovim == this)
        frmCliSemMovim = nullptr;
}

QString TfrmCliSemMovim::Caption()
{
    return u":: Clientes sem Movimentações nos Ult.XX Meses ::"_s;
}

void TfrmCliSemMovim::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    // Every seller, active or not.
    PreencheCheckComboVendedores(db_, scope, u"T"_s, u"A"_s, true, true, cxckhbxFiltroVendedor);
    MarcaSoPrimeiro(cxckhbxFiltroVendedor);
    // Restricts the combo to movement types whose tipo, ativo and habVenda are all "S".
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    saidas.habVenda = u"S"_s;
    PreencheComboTiposMovimento(db_, scope, saidas, true, true, cbbTipoMovto);
    cbbTipoMovto->setCurrentIndex(cbbTipoMovto->count() > 0 ? 0 : -1);
}

bool TfrmCliSemMovim::actImprimirExecute()
{
    // Stays false unless imprime runs to its end, so a call cut short by an exception does not
    // count as printed.
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    return impresso;
}

bool TfrmCliSemMovim::imprime()
{
    // Tested first so that an empty field gets its own message and the focus, instead of the
    // conversion error from mesesDigitados.
    if (edtQtdMeses->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe a quantidade de meses para análise."_s, u"I"_s);
        edtQtdMeses->setFocus();
        return false;
    }
    if (!ValidaPeriodo(u"Data inicial maior que a final!"_s))
        return false;
    if (cxckhbxFiltroVendedor->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe ao menos um Vendedor!"_s, u"I"_s);
        cxckhbxFiltroVendedor->setFocus();
        return false;
    }
    // Read outside the try below, so a failure here goes up to ui::guarded and not into the
    // report's error message. A null value becomes 0.
    const int tipoNome =
        db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                   {db::currentCompany(), EscopoUsuario().user})
            .toInt();
    db::RowSet rows;
    try {
        rows = SP_ERP_CONSCLISEMMOVXXMESES(
            db_, {.PULTXXMESES = mesesDigitados(edtQtdMeses->text()),
                  .PCOD_VEND = TextoLista(app::MontaFiltroVendedores(cxckhbxFiltroVendedor->text())),
                  .PCOD_EMP = db::currentCompany(),
                  .PTIPO_MOVTO = CodigoItem(cbbTipoMovto->currentText()),
                  .PTIPO_NOME = tipoNome,
                  .PDT_INI = wwdtpIni->date(),
                  .PDT_FIM = wwdtpFim->date()});
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar relatório!\nMsg.Original: "_s + e.message(), u"E"_s);
        // The status is finished on this path as well as after the preview; both ways out after
        // the query must do it.
        FinalizaStatus();
        return false;
    }
    // The heading repeats the filters as the user sees them, with the movement type as its full
    // text, whereas the query received its code.
    const CabecalhoSemMovimento cab{edtQtdMeses->text().trimmed(),
                                    cbbTipoMovto->currentText().trimmed(),
                                    cxckhbxFiltroVendedor->text()};
    // There is no test for an empty result, so the preview opens even when no customer was found.
    report::ShowPreview(DesenhaClientesSemMovimento(rows, cab), Caption(), this);
    FinalizaStatus();
    return true;
}

} // namespace tarvo::reports
