/*
 * Asks for a branch, reasons, sellers and a period, then lists the visits that ended without a
 * sale. The constructor builds the form and registers it in a global pointer, which the destructor
 * takes back; FormShow loads the lists and sets their first items. A print passes from
 * actImprimirExecute to imprime, which validates, queries and opens the preview.
 */
#include "reports/ui/rptrel_nao_venda.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/no_sale.h"
#include "reports/report_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Refers to the form created last. Being a QPointer it does not own the form and cannot dangle
// after the form is destroyed.
QPointer<TrptrelNaoVenda> rptrelNaoVenda;

TrptrelNaoVenda::TrptrelNaoVenda(QWidget *parent)
    : TrptrelNaoVenda(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelNaoVenda::TrptrelNaoVenda(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"rptrelNaoVenda"_s, Caption(), u"UrptrelNaoVenda"_s, parent)
{
    rptrelNaoVenda = this;
    auto *form = new QFormLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(300);
    form->addRow(u"Filial"_s, cbbFilial);
    // Adds the row as well as creating the combo, so the order of the calls is the order on
    // screen.
    const auto checks = [&](const QString &nome, const QString &rotulo) {
        auto *c = new TRyCheckCombo(body());
        c->setObjectName(nome);
        c->setDelimiter(u","_s);
        c->setMinimumWidth(300);
        form->addRow(rotulo, c);
        return c;
    };
    cxckhbxNaoVenda = checks(u"cxckhbxNaoVenda"_s, u"Motivo de Não Venda"_s);
    cxckhbxVendedor = checks(u"cxckhbxVendedor"_s, u"Vendedor"_s);
    form->addRow(grpPeriodo);
}

TrptrelNaoVenda::~TrptrelNaoVenda()
{
    // The test matters when a second form was opened meanwhile: destroying the older one must not
    // clear the pointer to the newer.
    if (rptrelNaoVenda == this)
        rptrelNaoVenda = nullptr;
}

QString TrptrelNaoVenda::Caption()
{
    return u":: Relação de Não Venda ::"_s;
}

void TrptrelNaoVenda::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheFiliaisVisiveis(cbbFilial, true);
    PreencheCheckComboMotivosNaoVenda(db_, scope, u"C"_s, true, true, cxckhbxNaoVenda);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    // Comes after both lists are filled, since filling is what creates the items to check.
    MarcaSoPrimeiro(cxckhbxNaoVenda);
    MarcaSoPrimeiro(cxckhbxVendedor);
}

bool TrptrelNaoVenda::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    return impresso;
}

bool TrptrelNaoVenda::imprime()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Sellers are checked before reasons and the period last, so one message appears per attempt
    // and no query runs until they pass.
    if (cxckhbxVendedor->checkedTexts().isEmpty()) {
        MensagemSistema(u"Por favor, informe ao menos um vendedor."_s, u"I"_s);
        cxckhbxVendedor->setFocus();
        return false;
    }
    if (cxckhbxNaoVenda->checkedTexts().isEmpty()) {
        MensagemSistema(u"Por favor, informe ao menos um motivo de não venda."_s, u"I"_s);
        cxckhbxNaoVenda->setFocus();
        return false;
    }
    if (!ValidaPeriodo())
        return false;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::RowSet rows;
    // Only Error is turned into this message; another exception type leaves imprime and reaches
    // the ui::guarded call in actImprimirExecute.
    try {
        // With no branch selected the code sent is 0. The user code comes from the same record
        // that supplies the name in the header.
        rows = PRC_ERP_REL_NAO_VENDA(
            db_, {.PCOD_EMP = db::currentCompany(),
                  .PCOD_DIV = cbbFilial->currentIndex() < 0 ? 0 : CodigoItem(cbbFilial->currentText()),
                  .PCOD_VEND = TextoLista(app::MontaFiltroVendedores(cxckhbxVendedor->text())),
                  .PMOT_N_VENDA =
                      TextoLista(app::MontaFiltroMotivosNaoVenda(cxckhbxNaoVenda->text())),
                  .PDT_INI = wwdtpIni->date(),
                  .PDT_FINAL = wwdtpFim->date(),
                  .PCOD_USER = user.userCode});
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao realizar pesquisa do relatório. Msg orig.: "_s + e.message(),
                        u"E"_s);
        return false;
    }
    if (rows.isEmpty()) {
        MensagemSistema(u"Não há dados para impressão."_s, u"I"_s);
        return false;
    }
    // The values are matched by position, so their order must follow the fields of
    // CabecalhoNaoVenda. Sellers and reasons are given as screen text, not as the lists sent to
    // the procedure.
    const CabecalhoNaoVenda cab{cbbFilial->currentText(), cxckhbxVendedor->text(),
                                cxckhbxNaoVenda->text(),
                                TextoPeriodo(wwdtpIni->date(), wwdtpFim->date()),
                                user.name};
    report::ShowPreview(DesenhaNaoVenda(rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
