// The remittance action of the escritural centre: the portfolio's engine writes the file of the
// instalments waiting on the generation list.

#include "collection/ui/frm_ger_cob_escr.h"

#include "collection/tdm_cobranca.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/ry_check_combo.h"
#include "collection/remessa_escritural.h"

#include <QComboBox>
#include <QLineEdit>

namespace tarvo::collection {

using namespace Qt::StringLiterals;
using receivables::PedidoRemessaEscritural;
using receivables::ResultadoRemessaEscritural;

// Gathers the screen's choices into one request, lets the engine write the file and refreshes the
// generation list only when a file came out.
void TfrmGerCobEscr::GerarRemessa()
{
    // Cleared first, so every early return leaves it false and an earlier success is not mistaken
    // for this run's.
    RemessaGerada = false;
    PedidoRemessaEscritural p;
    p.empresa = db::currentCompany();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    p.usuario = usuario.userCode;
    for (const QVariant &v : cckFilialRemessa->checkedData())
        p.filiais << v.toInt();
    p.bancoTexto = cbbBanco->currentText();
    p.carteiraTexto = cbbCarCob->currentText();
    p.caminho = edtPathArqInt->text();
    // One branch checked: its corporate name after the code.
    p.nomeAvalista = cckFilialRemessa->text().mid(4);
    p.filialAuditoria = dblckFilialRemessa->currentData().toInt();
    // The empty list is reported here only when a branch is checked. With none checked the request
    // goes on to the engine, whose Filiais stop puts the focus on the branch list.
    if (!p.filiais.isEmpty() && adodtsParcelasGeracao.RecordCount() == 0) {
        MensagemSistema(u"Não há títulos para geração do arquivo de remessa."_s, u"I"_s);
        return;
    }
    TdmCobranca &dm = ModuloDaJanela(nullptr, db_, dmPropria_);
    const ResultadoRemessaEscritural r = receivables::GerarRemessaEscritural(db_, dm, p);
    if (r.parada == ResultadoRemessaEscritural::Parada::Filiais)
        cckFilialRemessa->setFocus();
    if (!r.gerado())
        return;
    // The path box takes the name the engine reports. The flag is set last, so an exception while
    // refreshing leaves it false.
    edtPathArqInt->setText(r.arquivo);
    AtualizaParcelasGeracao();
    RemessaGerada = true;
}

} // namespace tarvo::collection
