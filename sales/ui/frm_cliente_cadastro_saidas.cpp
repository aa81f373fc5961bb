// The customer register's field exits: the delivery sequence an itinerary choice brings back,
// the warning of a sequence another customer holds, and the payment term's permitted titles.

#include "sales/ui/frm_cliente_cadastro.h"
#include "sales/ui/frm_cliente_cadastro_shared.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/dataset_editor_binder.h"
#include "sales/regras_cliente.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QTabWidget>

namespace tarvo::sales {

using namespace Qt::StringLiterals;
using namespace cliente_ui;

namespace {

// The flag picks one of two parallel sets of columns. The same flag must go to itinerarioDe and to
// the pair taken from lembrado_, or a sequence is checked against the other itinerary.
QString sequenciaDe(bool principal)
{
    return principal ? u"SEQ_ENTREGA"_s : u"SEQ_ENTREGA_SEC"_s;
}

QString itinerarioDe(bool principal)
{
    return principal ? u"ITNCOD"_s : u"ITNCOD_SEC"_s;
}

} // namespace

// Reads the choice from the dataset, not from the box, so the editor must have written it there
// before this runs. The bound editors are reloaded at the end to show what was set.
void TfrmClienteCadastro::ItinerarioEscolhido(bool principal)
{
    if (!emEdicao())
        return;
    // The further address's state follows the customer's city.
    const QVariant cidade = adodtsClientes.FieldByName(u"CIDADE"_s).Value();
    // A customer without a city keeps the state already there, and FindField lets a dataset
    // without UF_F pass.
    if (!cidade.isNull())
        if (db::Field *uf = adodtsClientes.FindField(u"UF_F"_s))
            uf->SetValue(db_.scalar(u"SELECT UF FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"_s,
                                    {empresa(), cidade}));
    const QVariant escolhido = adodtsClientes.FieldByName(itinerarioDe(principal)).Value();
    const int sequencia =
        principal ? SequenciaEntregaItinerario(lembrado_.itinerarioLembrado,
                                               lembrado_.sequenciaLembrada, escolhido)
                  : SequenciaEntregaItinerario(lembrado_.itinerarioSecLembrado,
                                               lembrado_.sequenciaSecLembrada, escolhido);
    adodtsClientes.FieldByName(sequenciaDe(principal)).SetValue(sequencia);
    binder_->load();
}

void TfrmClienteCadastro::SequenciaDeixada(bool principal)
{
    if (!emEdicao())
        return;
    const QVariant valor = adodtsClientes.FieldByName(sequenciaDe(principal)).Value();
    const QVariant lembrada =
        principal ? lembrado_.sequenciaLembrada : lembrado_.sequenciaSecLembrada;
    // The null test on lembrada matters because a null QVariant converts to 0: without it a typed
    // 0 would count as unchanged. With 15 remembered, 15 returns here and 20 goes on to the query.
    if (valor.isNull() || valor.toString().trimmed().isEmpty() ||
        (!lembrada.isNull() && lembrada.toInt() == valor.toInt()))
        return;
    if (!SequenciaEmUso(db_, principal, adodtsClientes.FieldByName(itinerarioDe(principal)).Value(),
                        valor, adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger()))
        return;
    // Only a warning here: the save refuses it.
    MensagemSistema(principal
                        ? u"Sequência primária já cadastrada para esse itinerário primário."_s
                        : u"Sequência secundária já cadastrada para esse itinerário secundário."_s,
                    u"I"_s);
    // The tab is found by its visible title, so a renamed tab is no longer brought forward. This
    // comes before the focus so that the field is on the page showing.
    for (int i = 0; i < pgcCadastro->count(); ++i)
        if (pgcCadastro->tabText(i) == u"Logística"_s)
            pgcCadastro->setCurrentIndex(i);
    if (QWidget *w = binder_->editor(sequenciaDe(principal)))
        w->setFocus();
}

void TfrmClienteCadastro::CondicaoPagamentoDeixada(const QString &campo)
{
    // Only a new customer takes the term's permitted titles; an alteration keeps its own.
    if (adodtsClientes.State() != db::DatasetState::Insert)
        return;
    const QVariant termo = adodtsClientes.FieldByName(campo).Value();
    if (termo.isNull())
        return;
    // The column order matters: value(0) and value(1) below are read by position.
    QSqlQuery regras = db_.exec(u"SELECT QTDTITABEPDR, QTDTITVCDPDR FROM TCPG WHERE COD_EMP = ? AND"
                                " COD_PAGTO = ?"_s,
                                {empresa(), termo});
    // A term with no row in TCPG leaves both fields as they were.
    if (!regras.next())
        return;
    // Both fields are overwritten on each exit that finds a row, including values typed by hand.
    adodtsClientes.FieldByName(u"CLIQTDTITABEBLQ"_s).SetValue(regras.value(0));
    adodtsClientes.FieldByName(u"CLIQTDTITVCDBLQ"_s).SetValue(regras.value(1));
    binder_->load();
}

} // namespace tarvo::sales
