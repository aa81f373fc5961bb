// TF_movim_est: sales returns handed back by the two return windows, and complementary
// invoices ("NF Complementar" and the pick of the movement it complements).

#include "stock/ui/f_movim_est.h"

#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/grid_modal_helpers.h"
#include "invoicing/pesquisa_mov_entrada.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_movto_devol_por_codigo.h"
#include "stock/ui/frm_movto_devol_vda.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace tarvo::stock {

void TF_movim_est::DevolucaoVendaClick()
{
    if (!editandoCabecalho())
        return;
    if (!frmMovtoDevolVda) {
        frmMovtoDevolVda = new TfrmMovtoDevolVda(
            *est_, est_->tbMovim.FieldByName(QStringLiteral("COD_FORN")).AsInteger(), this);
        connect(frmMovtoDevolVda, &TfrmMovtoDevolVda::devolucaoConfirmada, this,
                [this](const ResultadoDevolucao &r) { IncluiItensDevolvidos(r); });
    }
    // Beside this window, not over it.
    frmMovtoDevolVda->QWidget::move(mapToGlobal(QPoint(width() / 3, 40)));
    frmMovtoDevolVda->show();
    frmMovtoDevolVda->raise();
}

bool TF_movim_est::DevolucaoPorCodigo()
{
    QPointer<TfrmMovtoDevolPorCodigo> janela =
        new TfrmMovtoDevolPorCodigo(*est_, dbeProduto->text(), this);
    // This window frees it, after reading what it handed back.
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    if (exibeDevolucaoPorCodigo)
        exibeDevolucaoPorCodigo(*janela);
    else
        ui::ExibeFormModal(janela);
    const ResultadoDevolucao r = janela ? janela->resultado() : ResultadoDevolucao{};
    delete janela.data();
    if (!r.confirmada())
        return false;
    IncluiItensDevolvidos(r);
    return true;
}

void TF_movim_est::IncluiItensDevolvidos(const ResultadoDevolucao &r)
{
    if (!r.confirmada() || !editandoCabecalho())
        return;
    db::Dataset &itens = est_->tbmvitem;
    const bool porCodigo = r.origem == ResultadoDevolucao::Origem::PorCodigo;
    const QVariant filial = est_->tbMovim.FieldByName(QStringLiteral("COD_DIV")).Value();
    for (const ItemDevolvido &d : r.itens) {
        if (!editandoItem())
            insereItem(false);
        const auto campo = [&itens](const char *nome, const QVariant &v) {
            // DESCRICAO is the product's, calculated: it follows PRODUTO.
            db::Field *f = itens.FindField(QString::fromLatin1(nome));
            if (f && !f->Calculated())
                f->SetValue(v);
        };
        campo("COD_EMP", db::currentCompany());
        campo("PRODUTO", QString::number(d.codProd));
        campo("QTD", d.qtd);
        campo("VRUNIT", d.vrUnit);
        campo("FLAG", QVariant());
        campo("DESCRICAO", d.descricao);
        campo("VR_TOTAL", d.vrTotal);
        campo("VR_VENDA_ORIG", d.vrVendaOrig);
        campo("COD_FIL_PEDVDA", d.codFil);
        campo("COD_PEDVDA", d.codPed);
        campo("ITEM_PEDVDA", d.item);
        campo("COD_FIL_EST_FISICO", filial);
        abreProduto(QString::number(d.codProd));
        mostraProduto();
        if (porCodigo)
            break; // the item stays open for keying
        buscaSituacaoFiscalItem();
        PreencheFiscalItem();
        itens.Post();
    }
    binderItem_->load();
    HabilitaGradeItens();
    if (!porCodigo)
        soma();
}

void TF_movim_est::ajustaComplemento()
{
    const bool marcado = chbxNFComplementar->isChecked();
    sbtPesqNFComplemento->setVisible(marcado);
    dbeLancComplemento->setVisible(marcado);
    if (!marcado)
        dbeLancComplemento->clear();
    // No item can be started on a complementary invoice.
    dbeProduto->setReadOnly(marcado);
}

void TF_movim_est::NFComplementarClicado()
{
    ajustaComplemento();
    if (!editandoCabecalho())
        return;
    db::Dataset &h = est_->tbMovim;
    if (!chbxNFComplementar->isChecked()) {
        h.FieldByName(QStringLiteral("LANC_COMPLEMENTO")).SetValue(QVariant());
        binderCabecalho_->load();
        return;
    }
    h.FieldByName(QStringLiteral("NF_COMPLEMENTAR")).SetValue(QStringLiteral("S"));
    db::Dataset &itens = est_->tbmvitem;
    if (editandoItem())
        abandonaItem();
    if (!itens.Active() || itens.IsEmpty())
        return;
    MensagemSistema(QStringLiteral("Não é possível inserir produtos em uma NF de Complemento, "
                                   "produtos serão excluídos do lançamento!"),
                    QStringLiteral("I"));
    while (!itens.IsEmpty()) {
        itens.First();
        removeItemAtual();
    }
    for (const QString &c : receipt::TotaisZeradosComplementar())
        h.FieldByName(c).SetValue(0.0);
    binderCabecalho_->load();
    binderItem_->load();
    HabilitaGradeItens();
}

void TF_movim_est::PesquisaNFComplemento()
{
    if (!editandoCabecalho())
        return;
    std::optional<receipt::LancamentoComplementado> escolhido;
    if (pesquisaComplemento) {
        escolhido = pesquisaComplemento();
    } else if (const std::optional<invoicing::MovimentoEntrada> m =
                   invoicing::AbrePesquisaMovEntrada(this)) {
        escolhido = receipt::LancamentoComplementado{m->lanc, m->codForn, m->data};
    }
    if (!escolhido || escolhido->lanc == 0)
        return;
    db::Dataset &h = est_->tbMovim;
    const QString recusa = receipt::ValidaLancamentoComplementado(
        *escolhido, h.FieldByName(QStringLiteral("COD_FORN")).AsInteger(),
        h.FieldByName(QStringLiteral("DATA")).AsDateTime().date());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        return;
    }
    h.FieldByName(QStringLiteral("LANC_COMPLEMENTO")).SetValue(escolhido->lanc);
    binderCabecalho_->load();
    dbeChaveFiscal->setFocus();
}

} // namespace tarvo::stock
