// The stock movement window's CFOP choice, partner lookup and the header's check boxes.

#include "stock/ui/f_movim_est.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/form_registry.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_forn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::stock {

// Applies a CFOP to the header and to all that depends on it. The field is written first, because
// cfopAtual and ValidaCFOPTrans read the code from there. The two combo boxes show the same list
// by code and by description, so both are moved together. A blank code is stored as null and
// selects row 0.
void TF_movim_est::SelecionaCFOP(const QString &codFiscal)
{
    if (!editandoCabecalho())
        return;
    const QString codigo = codFiscal.trimmed();
    defineCabecalho("CFOP", codigo.isEmpty() ? QVariant() : QVariant(codigo));
    dblckCFOCodFiscal->setCurrentIndex(qMax(0, dblckCFOCodFiscal->findData(codigo)));
    dblckCFO->setCurrentIndex(qMax(0, dblckCFO->findData(codigo)));
    const receipt::CFOPEntrada *c = cfopAtual();

    const bool devolucao = c && c->DEVOLUCAO_PEDVDA == QLatin1String("S");
    btnDevolucaoVenda->setVisible(devolucao);
    lblTipoMovto->setVisible(devolucao);
    dblckTipoMovto->setVisible(devolucao);
    // The kind of return is proposed, as 2, only for a new movement; an alteration keeps the
    // stored one.
    if (devolucao && modo_ == Modo::Novo) {
        dblckTipoMovto->setEnabled(true);
        defineCabecalho("TIPO_MOVTO_DEVOL", 2);
        dblckTipoMovto->setCurrentIndex(qMax(0, dblckTipoMovto->findData(2)));
    }
    const bool transferencia = !ValidaCFOPTrans().isEmpty();
    lblFilialDest->setVisible(transferencia);
    dblckFilialDest->setVisible(transferencia);

    // The partner is dropped because the CFOP decides whether it is a customer or a supplier, so
    // the old code could belong to the wrong list.
    LimpaParceiro();
    tratamentoFiscal =
        receipt::LeTratamentoFiscalEntrada(est_->Connection(), db::currentCompany(), codigo);
    // The CFOP's own setting replaces FISCAL, and an empty setting makes it null. The binder is
    // loaded after this so that the editors show the new values.
    if (c)
        defineCabecalho("FISCAL", c->LANCAMENTO_FISCAL.isEmpty() ? QVariant()
                                                                 : QVariant(c->LANCAMENTO_FISCAL));
    binderCabecalho_->load();
}

// Returns a CFOP code, not a yes or no: an empty result means the header's CFOP is not a transfer.
// The callers here use that to show the destination branch, while SalvarExecute passes the code on
// to the save.
QString TF_movim_est::ValidaCFOPTrans()
{
    return receipt::CFOPContrapartidaTransferencia(
        est_->Connection(), db::currentCompany(),
        est_->tbMovim.FieldByName(QStringLiteral("CFOP")).AsString());
}

// The field, the payment term, the cached partner and the term's combo box are cleared together,
// so none of them still speaks of the old partner. The caller must have the header in edit and
// load the binder afterwards.
void TF_movim_est::LimpaParceiro()
{
    defineCabecalho("COD_FORN", 0);
    defineCabecalho("CPG", QVariant());
    parceiro_.reset();
    dblckCPG->setCurrentIndex(0);
}

// Keeps UFFilial in step with COD_DIV. It has to run after the branch changes and before
// ValidaCFOPUF, which compares it with the partner's state.
void TF_movim_est::SaidaFilial()
{
    const int codigo = est_->tbMovim.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    for (const receipt::FilialEntrada &f : filiais)
        if (f.COD_DIV == codigo)
            UFFilial = f.UF;
}

// Tests the combo box and not the field; its empty choice carries empty data.
bool TF_movim_est::ValidaCFOPSelecionado()
{
    if (dblckCFO->currentData().toString().isEmpty()) {
        MensagemSistema(QStringLiteral("Selecione o CFOP do lançamento."), QStringLiteral("I"));
        dblckCFO->setFocus();
        return false;
    }
    return true;
}

// A CFOP is demanded first, since without it the code could not be assigned to customers or to
// suppliers.
void TF_movim_est::SaidaCodigoParceiro()
{
    if (!editandoCabecalho() || !ValidaCFOPSelecionado())
        return;
    PesquisaParceiro(dbeCodForn->text().trimmed());
}

// TipoParceiroCFOP picks the list from the CFOP's EST and ESTORNO: 'C' leads to customers, any
// other answer to suppliers. An empty code or "0" opens the lookup window instead of searching.
// The state check runs whatever the outcome, because it also clears the state left by a previous
// partner.
void TF_movim_est::PesquisaParceiro(const QString &code)
{
    if (!editandoCabecalho())
        return;
    const receipt::CFOPEntrada *c = cfopAtual();
    const QChar tipo =
        receipt::TipoParceiroCFOP(c ? c->EST : QString(), c ? c->ESTORNO : QString());
    if (tipo == QLatin1Char('C'))
        PesquisaCliente(code);
    else
        PesquisaFornecedor(code);
    ValidaCFOPUF();
}

// Caches the partner that ValidaCFOPUF uses next and writes its code and flag before loading the
// binder, so the calculated name and document are shown for the new pair.
void TF_movim_est::mostraParceiro(const receipt::FornCliXML &parceiro)
{
    parceiro_ = parceiro;
    const bool cliente = parceiro.FLAG == QLatin1String("C");
    defineCabecalho("COD_FORN", parceiro.CODIGO);
    defineCabecalho("FLAG", parceiro.FLAG);
    // FORNEC and CNPJ_FORN follow the code and flag (the module's calculated fields).
    lblFornecedor->setText(cliente ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"));
    binderCabecalho_->load();
}

// Works in two steps: find a code, typed or chosen, then read the supplier by it. Choosing nothing
// is an accepted result that leaves code 0 and flag "F" without a message, while a code that is
// not found gives a message and returns the focus to the field. Both empty parceiro_, so
// ValidaCFOPUF then stops early.
void TF_movim_est::PesquisaFornecedor(const QString &code)
{
    const int empresa = db::currentCompany();
    std::optional<int> escolhido;
    if (!code.isEmpty() && code != QLatin1String("0")) {
        escolhido = code.toInt();
    } else {
        // When consultaFornecedor is set it takes the place of the window, and its empty result
        // means that nothing was chosen.
        if (!consultaFornecedor) {
            // The lookup's list: the company's suppliers.
            db::Dataset lista(est_->Connection());
            app::PreparaListaFornecedores(lista, empresa);
            lista.Open();
            TF_consForn janela(lista, this);
            janela.exec();
            // The window works on this same dataset, so the choice is the row on which it leaves
            // the cursor.
            if (!lista.IsEmpty())
                escolhido = lista.FieldByName(QStringLiteral("COD_FORN")).AsInteger();
        } else {
            escolhido = consultaFornecedor();
        }
        if (!escolhido) {
            parceiro_.reset();
            defineCabecalho("COD_FORN", 0);
            defineCabecalho("FLAG", QStringLiteral("F"));
            lblFornecedor->setText(QStringLiteral("Fornecedor"));
            binderCabecalho_->load();
            return;
        }
    }
    // The supplier is read again by its code in the current company, never in another's.
    const std::optional<receipt::FornCliXML> p =
        receipt::LeParceiroMovimento(est_->Connection(), empresa, QLatin1Char('F'), *escolhido);
    if (!p) {
        parceiro_.reset();
        MensagemSistema(QStringLiteral("Fornecedor não cadastrado!"), QStringLiteral("I"));
        dbeCodForn->setFocus();
        return;
    }
    mostraParceiro(*p);
}

// The customer's counterpart of PesquisaFornecedor, with the same two steps and the same two ways
// to end without a partner; here the flag left behind is "C".
void TF_movim_est::PesquisaCliente(const QString &code)
{
    const int empresa = db::currentCompany();
    std::optional<int> escolhido;
    if (!code.isEmpty() && code != QLatin1String("0")) {
        escolhido = code.toInt();
    } else {
        if (consultaCliente) {
            // The customer window is created by its registered name and hands its choice back in
            // the CodCli property. A missing property reads as 0, which counts as nothing chosen.
            // The window belongs to this method and is deleted here once the property has been
            // read.
            escolhido = consultaCliente();
        } else if (QWidget *janela = CriaFormPorNome(QStringLiteral("TF_conCliente"))) {
            auto *dialogo = qobject_cast<QDialog *>(janela);
            if (dialogo) {
                dialogo->exec();
                const int codigo = dialogo->property("CodCli").toInt();
                if (codigo > 0)
                    escolhido = codigo;
            }
            delete janela;
        }
        if (!escolhido) {
            parceiro_.reset();
            defineCabecalho("COD_FORN", 0);
            defineCabecalho("FLAG", QStringLiteral("C"));
            lblFornecedor->setText(QStringLiteral("Cliente"));
            binderCabecalho_->load();
            return;
        }
    }
    const std::optional<receipt::FornCliXML> p =
        receipt::LeParceiroMovimento(est_->Connection(), empresa, QLatin1Char('C'), *escolhido);
    if (!p) {
        parceiro_.reset();
        MensagemSistema(QStringLiteral("Cliente não cadastrado!"), QStringLiteral("I"));
        dbeCodForn->setFocus();
        return;
    }
    mostraParceiro(*p);
}

// UFParceiro is cleared first, so a search that found nobody leaves no old state for
// ValidaCabecalho to pick up. The payment term is filled in before the state is tested, and so
// also for a partner without one. A mismatch only warns and moves the focus; the header keeps its
// values, and both states are handed to the check made on saving.
void TF_movim_est::ValidaCFOPUF()
{
    if (!editandoCabecalho())
        return;
    UFParceiro.clear();
    if (!parceiro_)
        return;
    PreencheCondicaoPagamento(*parceiro_);
    UFParceiro = parceiro_->UF;
    if (UFParceiro.isEmpty())
        return;
    const receipt::CFOPEntrada *c = cfopAtual();
    if (!receipt::CFOPValidoParaUF(c ? c->FORA_ESTADO : QString(), UFParceiro, UFFilial)) {
        MensagemSistema(QStringLiteral("CFOP do lançamento não é válido para a UF do "
                                       "Cliente/Fornecedor!"),
                        QStringLiteral("E"));
        if (dblckCFOCodFiscal->isEnabled())
            dblckCFOCodFiscal->setFocus();
    }
}

// Proposes the partner's term on a new movement; an alteration keeps the one on display. The
// message appears in either mode when no term is selected.
void TF_movim_est::PreencheCondicaoPagamento(const receipt::FornCliXML &parceiro)
{
    const bool cliente = parceiro.FLAG == QLatin1String("C");
    if (modo_ == Modo::Novo) {
        preencheCondicoes();
        bool numero = false;
        const int termo = parceiro.CPG.toInt(&numero);
        // A supplier without a term gives 0; a customer's term is taken as it is stored.
        const QVariant valor =
            cliente ? (numero ? QVariant(termo) : QVariant()) : QVariant(numero ? termo : 0);
        // Row 0 is the empty choice, so only an index above it is a real term. A stored "30" found
        // at row 4 selects that row and writes 30 to CPG; if 30 is not in the list, findData gives
        // -1, row 0 is selected, CPG becomes null and the message follows.
        const int i = dblckCPG->findData(valor);
        dblckCPG->setCurrentIndex(qMax(0, i));
        defineCabecalho("CPG", i > 0 ? valor : QVariant());
    }
    if (dblckCPG->currentIndex() <= 0)
        MensagemSistema(cliente ? QStringLiteral("Cliente sem condição de pagamento cadastrada. "
                                                 "Informe a condição de pagamento antes de "
                                                 "salvar o lançamento.")
                                : QStringLiteral("Fornecedor sem condição de pagamento "
                                                 "cadastrada. Informe a condição de pagamento "
                                                 "antes de salvar o lançamento."),
                        QStringLiteral("I"));
}

// This mark and the one for own use exclude each other: checking this box writes ESTOQUE_NF "S"
// and NF_USOCONSUMO "N". The load afterwards shows the other box cleared, and it can be checked
// again only on a new movement with this one unchecked.
void TF_movim_est::ApenasEstoqueNFClicado()
{
    if (!editandoCabecalho())
        return;
    const bool marcado = chbxApenasEstoqueNF->isChecked();
    defineCabecalho("ESTOQUE_NF", marcado ? QStringLiteral("S") : QStringLiteral("N"));
    if (marcado)
        defineCabecalho("NF_USOCONSUMO", QStringLiteral("N"));
    binderCabecalho_->load();
    chbxUsoConsumo->setEnabled(!marcado && modo_ == Modo::Novo);
}

// Mirror of ApenasEstoqueNFClicado: "S" here forces ESTOQUE_NF to "N" and disables its box.
void TF_movim_est::UsoConsumoClicado()
{
    if (!editandoCabecalho())
        return;
    const bool marcado = chbxUsoConsumo->isChecked();
    defineCabecalho("NF_USOCONSUMO", marcado ? QStringLiteral("S") : QStringLiteral("N"));
    if (marcado)
        defineCabecalho("ESTOQUE_NF", QStringLiteral("N"));
    binderCabecalho_->load();
    chbxApenasEstoqueNF->setEnabled(!marcado && modo_ == Modo::Novo);
}

} // namespace tarvo::stock
