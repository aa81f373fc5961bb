// The counting window's count on screen: showing it, reading its header controls, the enabling
// rules, the inventory panel with its buttons, the spreadsheet-import switch and the print.

#include "inventory/ui/frm_transacao_avulsa_contagem.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/ry_check_combo.h"
#include "inventory/ui/frm_avancar_ciclo_contagem_inventario.h"
#include "inventory/ui/frm_inventario_importacao_planilha.h"
#include "inventory/ui/frm_itens_inventario.h"
#include "inventory/ui/frm_locais_inventario.h"
#include "inventory/ui/frm_status_itens_inventario.h"
#include "inventory/ui/frm_transacao_avulsa_contagem_print.h"
#include "inventory/ui/ry_custom_combo_tipo_mercadoria.h"
#include "inventory/tipos_mercadoria.h"
#include "stock/ui/ry_custom_progress_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

namespace tarvo::inventory {

void TfrmTransacaoAvulsaContagem::loadCurrentRow()
{
    finishItemEdit(false);
    count_ = stock::TRyTransacaoContagem();
    if (header_->Active() && !header_->IsEmpty())
        count_.Carrega(db_, db::currentCompany(),
                       header_->FieldByName(QStringLiteral("COD_LANC")).AsInteger());
    showCount();
}

void TfrmTransacaoAvulsaContagem::showCount()
{
    loading_ = true;
    const QVariantMap &h = count_.header;
    const bool found = !h.isEmpty();
    const auto text = [&h](const char *column) {
        return h.value(QString::fromLatin1(column)).toString().trimmed();
    };
    const auto when = [&h](const char *column) {
        const QDateTime dt = h.value(QString::fromLatin1(column)).toDateTime();
        return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
    };
    edtCodLanc->setText(found ? QString::number(count_.number()) : QString());
    cbxFilial->setCurrentIndex(cbxFilial->findData(h.value(QStringLiteral("COD_DIV")).toInt()));
    edtDtDoc->setText(when("DT_DOC"));
    rememberedDate_ = h.value(QStringLiteral("DATA")).toDateTime().date();
    edtData->setDate(rememberedDate_.isValid() ? rememberedDate_ : db_.serverDateTime().date());
    cbxTipoEstoque->setCurrentIndex(cbxTipoEstoque->findData(text("TIPO_ESTOQUE")));
    edtObservacao->setText(text("OBSERVACAO"));
    edtSituacao->setText(!found ? QString()
                         : count_.processed() ? QStringLiteral("Processado ")
                                              : QStringLiteral("Cadastrado"));
    edtSituacao->setText(edtSituacao->text().trimmed());
    edtResponsavel->setText(text("RESPONSAVEL"));
    edtDtProcesso->setText(when("DT_PROCESSO"));
    static const QStringList closings{
        QStringLiteral("Não aplicar no Fechamento do Custo Médio"),
        QStringLiteral("Aplicar somente nos itens da contagem"),
        QStringLiteral("Substituir o Fechamento do Custo Médio com os itens dessa contagem")};
    const QVariant closing = h.value(QStringLiteral("TIPO_FECHTO"));
    edtTipoFechto->setText(closing.isNull() ? QString() : closings.value(closing.toInt()));
    cbxTipoInventario->setCurrentIndex(cbxTipoInventario->findData(count_.inventoryType()));
    edtApelido->setText(text("APELIDO_INVENTARIO"));
    showGoodsTypes();
    chkImportacao->setChecked(text("IMPORTACAO_PLANILHA") == QLatin1String("S"));
    if (chkImportacao->isChecked())
        pgcItens->setCurrentWidget(tsImportacao);
    else
        pgcItens->setCurrentWidget(count_.inventoryType().isEmpty() ? tsItensNormal : tsItensInventario);
    fillItemGrid();
    loading_ = false;
    applyEnabling();
    AtualizaResumo();
}

void TfrmTransacaoAvulsaContagem::showGoodsTypes()
{
    QStringList keys;
    const QString filter = count_.header.value(QStringLiteral("FILTRO_TIPO_MERCADORIA")).toString();
    keys = ChavesDoFiltroTipoMercadoria(filter);
    TRyComboTipoMercadoria::Seleciona(*cbxTipoMercadoria, keys);
}

void TfrmTransacaoAvulsaContagem::readHeaderControls()
{
    if (!editing_)
        return;
    QVariantMap &h = count_.header;
    h.insert(QStringLiteral("COD_DIV"), cbxFilial->currentIndex() < 0 ? QVariant() : cbxFilial->currentData());
    if (edtData->isEnabled())
        h.insert(QStringLiteral("DATA"), QDateTime(edtData->date(), QTime(0, 0)));
    h.insert(QStringLiteral("TIPO_ESTOQUE"), cbxTipoEstoque->currentData());
    h.insert(QStringLiteral("OBSERVACAO"), edtObservacao->text());
    if (!count_.inventoryType().isEmpty()) {
        if (count_.number() == 0)
            h.insert(QStringLiteral("TIPO_CONTAGEM_COLETOR"), cbxTipoInventario->currentData());
        h.insert(QStringLiteral("APELIDO_INVENTARIO"), edtApelido->text().trimmed());
    }
}

void TfrmTransacaoAvulsaContagem::setEditing(bool editing)
{
    editing_ = editing;
    actNovo->setEnabled(!editing);
    actAlterar->setEnabled(!editing);
    actExcluir->setEnabled(!editing);
    actPesquisar->setEnabled(!editing);
    actSalvar->setEnabled(editing);
    actCancelar->setEnabled(editing);
    pgcPrincipal->widget(0)->setEnabled(!editing);
    // Item buttons start in browse state; a row left in edit is dropped with the record's state.
    finishItemEdit(false);
    itemEntry_ = false;
    applyEnabling();
}

void TfrmTransacaoAvulsaContagem::applyEnabling()
{
    const bool saved = count_.number() > 0;
    const bool detailed = count_.mode() == QLatin1String("D");
    const bool closed =
        count_.header.value(QStringLiteral("CONTAGEM_INVENTARIO_ENCERRADA")).toString() == QLatin1String("S");
    const bool inventory = !count_.inventoryType().isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{cbxFilial, cbxTipoEstoque, edtObservacao})
        w->setEnabled(editing_);
    // An inventory run counts at its posting day; a plain count or an import takes its date.
    edtData->setEnabled(editing_ && (!inventory || chkImportacao->isChecked()));
    cbxTipoInventario->setEnabled(editing_ && inventory && !saved);
    edtApelido->setEnabled(editing_ && inventory);
    cbxTipoMercadoria->setEnabled(false);
    chkImportacao->setEnabled(editing_ && !saved);
    btnAvancarCiclo->setEnabled(detailed && editing_ && saved && !closed);
    btnStatusContagem->setEnabled(saved && editing_);
    btnItensInventario->setEnabled(count_.inventoryType() == QLatin1String("P") && editing_);
    btnLocais->setEnabled(detailed && editing_);
    btnProcessarInventario->setEnabled(detailed ? closed && editing_ : editing_);
    for (QWidget *w : std::initializer_list<QWidget *>{btnImportarPlanilha, btnProcessarImportacao})
        w->setEnabled(editing_);
    applyItemButtons();
}

void TfrmTransacaoAvulsaContagem::configureInventory(bool import)
{
    QVariantMap &h = count_.header;
    if (stock::TRyConferenciaInventario::UsaAplicativoConferencia(db_) && !import) {
        const QString mode = stock::TRyConferenciaInventario::ModoOperacao(db_).toUpper();
        h.insert(QStringLiteral("MODO_OPER_INVENTARIO_APP_CONF"), mode);
        const bool detailed = mode == QLatin1String("D");
        h.insert(QStringLiteral("CICLO_CONTAGEM_APP_CONF"), detailed ? QVariant(1) : QVariant());
        h.insert(QStringLiteral("CONTAGEM_INVENTARIO_ENCERRADA"),
                 detailed ? QVariant(QStringLiteral("N")) : QVariant());
        h.insert(QStringLiteral("TIPO_CONTAGEM_COLETOR"), QStringLiteral("P"));
        pgcItens->setCurrentWidget(tsItensInventario);
    } else {
        for (const char *column : {"MODO_OPER_INVENTARIO_APP_CONF", "CICLO_CONTAGEM_APP_CONF",
                                   "CONTAGEM_INVENTARIO_ENCERRADA", "TIPO_CONTAGEM_COLETOR"})
            h.insert(QString::fromLatin1(column), QVariant());
        cbxTipoInventario->setCurrentIndex(-1);
        pgcItens->setCurrentWidget(tsItensNormal);
    }
    progress_->Reset();
}

void TfrmTransacaoAvulsaContagem::chkImportacaoClick()
{
    if (!editing_ || count_.number() > 0)
        return;
    readHeaderControls();
    const bool import = chkImportacao->isChecked();
    configureInventory(import);
    count_.header.insert(QStringLiteral("IMPORTACAO_PLANILHA"), import ? QStringLiteral("S") : QStringLiteral("N"));
    count_.CarregaLocais(db_, db::currentCompany(), 0);
    if (import) {
        pgcItens->setCurrentWidget(tsImportacao);
    } else if (!count_.mode().isEmpty()) {
        count_.header.insert(QStringLiteral("DATA"), QDateTime(db_.serverDateTime().date(), QTime(0, 0)));
        edtData->setDate(db_.serverDateTime().date());
    }
    applyEnabling();
    AtualizaResumo();
}

stock::TRyInventId TfrmTransacaoAvulsaContagem::inventoryId(bool validate)
{
    const QVariantMap &h = count_.header;
    stock::TRyInventId id;
    id.mode = count_.mode();
    id.company = h.value(QStringLiteral("COD_EMP")).toInt();
    if (id.company == 0)
        id.company = db::currentCompany();
    id.branch = h.value(QStringLiteral("COD_DIV")).toInt();
    id.number = count_.number();
    id.inventoryType = count_.inventoryType();
    id.cycle = h.value(QStringLiteral("CICLO_CONTAGEM_APP_CONF")).toInt();
    id.closed = h.value(QStringLiteral("CONTAGEM_INVENTARIO_ENCERRADA")).toString() == QLatin1String("S");
    id.entryDate = h.value(QStringLiteral("DATA")).toDateTime();
    id.valid = id.company > 0 && id.branch > 0 && id.entryDate.isValid();
    if (!validate)
        return id;
    if (id.valid) {
        QString text;
        id.valid = stock::TRyConferenciaInventario::VerificaFechamentoCustoMedio(
            db_, id.company, id.branch, text, id.entryDate.date());
        if (!id.valid)
            MensagemSistema(QStringLiteral("O sistema está parametrizado para obter o custo médio "
                                           "para indicação no inventário, porém há problemas em "
                                           "consultar os valores:\r\n") +
                                text,
                            QStringLiteral("I"));
        return id;
    }
    QString lines;
    if (id.company <= 0)
        lines += QStringLiteral("\r\n - O Código da Empresa está zerado");
    if (id.branch <= 0)
        lines += QStringLiteral("\r\n - Você precisa selecionar a filial");
    if (!id.entryDate.isValid())
        lines += QStringLiteral("\r\n - Você precisa selecionar a Data de Entrada");
    MensagemSistema(QStringLiteral("Não é possível prosseguir, veja os alertas abaixo:\r\n") + lines,
                    QStringLiteral("I"));
    return id;
}

QList<int> TfrmTransacaoAvulsaContagem::products() const
{
    QList<int> codes;
    for (const stock::ItemContagem &item : count_.items)
        codes << item.product;
    return codes;
}

void TfrmTransacaoAvulsaContagem::AtualizaResumo()
{
    if (editing_)
        readHeaderControls();
    const stock::TRyInventId id = inventoryId(false);
    for (QLabel *label : {lblLabelStatus1, lblLabelStatus2, lblLabelStatus3, lblStatus1, lblStatus2, lblStatus3})
        label->clear();
    QPalette palette = lblStatus->palette();
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    if (!id.valid || id.mode.isEmpty()) {
        lblModo->setText(stock::TRyConferenciaInventario::DescricaoModoOperacao(
            stock::TRyConferenciaInventario::ModoOperacao(db_)));
        lblStatus->setText(QStringLiteral("Não definido"));
        lblStatus->setPalette(palette);
        lblTotal->setText(QStringLiteral("0"));
        progress_->Reset();
        return;
    }
    const stock::TRyInventStatus status =
        stock::TRyConferenciaInventario::ObtemStatus(db_, id, products());
    lblModo->setText(stock::TRyConferenciaInventario::DescricaoModoOperacao(status.mode));
    lblStatus->setText(status.statusText);
    if (status.colour.isValid())
        palette.setColor(QPalette::WindowText, status.colour);
    lblStatus->setPalette(palette);
    lblTotal->setText(QString::number(status.totalItems));
    // At full count before the last cycle the button still advances, so it says so.
    btnAvancarCiclo->setText(status.cycle >= 3 ? QStringLiteral("Encerrar Contagem")
                                               : QStringLiteral("Avancar Ciclo de Contagem"));
    if (status.mode == QLatin1String("D")) {
        lblLabelStatus1->setText(QStringLiteral("Ciclo de contagem:"));
        lblStatus1->setText(QStringLiteral("%1/%2").arg(status.cycle).arg(status.maximumCycles));
        lblLabelStatus2->setText(QStringLiteral("Itens com contagem:"));
        lblStatus2->setText(QString::number(status.itemsCounted));
        lblLabelStatus3->setText(QStringLiteral("Itens sem contagem:"));
        lblStatus3->setText(QString::number(status.itemsNotCounted));
    } else {
        lblLabelStatus1->setText(QStringLiteral("Itens já contados:"));
        lblStatus1->setText(QString::number(status.itemsCounted));
        lblLabelStatus2->setText(QStringLiteral("Itens não contados:"));
        lblStatus2->setText(QString::number(status.itemsNotCounted));
        lblLabelStatus3->setText(QStringLiteral("Itens em contagem:"));
        lblStatus3->setText(QString::number(status.itemsInCounting));
    }
    progress_->SetValues(status.percentCounted, status.percentInCounting);
}

void TfrmTransacaoAvulsaContagem::reopenAfterChange()
{
    const int number = count_.number();
    setEditing(false);
    PesquisaTransacoes(false);
    header_->Locate(QStringLiteral("COD_LANC"), number);
    loadCurrentRow();
    if (!count_.header.isEmpty() && !count_.processed()) {
        setEditing(true);
        showCount();
    }
}

void TfrmTransacaoAvulsaContagem::btnAvancarCicloClick()
{
    readHeaderControls();
    const stock::TRyInventId id = inventoryId(true);
    if (!id.valid)
        return;
    const stock::TRyInventStatus status =
        stock::TRyConferenciaInventario::ObtemStatus(db_, id, products());
    if (TfrmAvancarCicloContagemInventario::Executa(db_, id, status, userCode(), this))
        reopenAfterChange();
}

void TfrmTransacaoAvulsaContagem::btnStatusContagemClick()
{
    readHeaderControls();
    const stock::TRyInventId id = inventoryId(true);
    bool advanced = false;
    TfrmStatusItensInventario::MostraStatus(db_, id, count_, advanced, btnAvancarCiclo->isEnabled(),
                                            userCode(), this);
    if (advanced)
        reopenAfterChange();
}

void TfrmTransacaoAvulsaContagem::btnItensInventarioClick()
{
    readHeaderControls();
    const stock::TRyInventId id = inventoryId(true);
    if (!id.valid)
        return;
    QStringList goodsTypes = TRyComboTipoMercadoria::RetornaSelecionados(*cbxTipoMercadoria);
    if (!TfrmItensInventario::Executa(db_, id, count_.items, goodsTypes, this))
        return;
    TRyComboTipoMercadoria::Seleciona(*cbxTipoMercadoria, goodsTypes);
    fillItemGrid();
    AtualizaResumo();
}

void TfrmTransacaoAvulsaContagem::btnImportarPlanilhaClick()
{
    readHeaderControls();
    const QDate entry = count_.header.value(QStringLiteral("DATA")).toDateTime().date();
    if (!TfrmInventarioImportacaoPlanilha::Executa(db_, cbxFilial->currentData().toInt(),
                                                   count_.items, entry, this))
        return;
    fillItemGrid();
    AtualizaResumo();
}

void TfrmTransacaoAvulsaContagem::btnLocaisClick()
{
    TfrmLocaisInventario::Executa(count_.locais, this);
}

void TfrmTransacaoAvulsaContagem::actImprimirExecute()
{
    if (editing_) {
        MensagemSistema(QStringLiteral("É necessário salvar ou cancelar o registro antes de "
                                       "realizar a impressão da Transação de Contagem"),
                        QStringLiteral("I"));
        return;
    }
    if (count_.header.isEmpty()) {
        MensagemSistema(QStringLiteral("Nenhum registro salvo para impressão."), QStringLiteral("I"));
        return;
    }
    RotulosImpressaoContagem rotulos;
    rotulos.filial = cbxFilial->currentText();
    rotulos.tipoEstoque = cbxTipoEstoque->currentText();
    rotulos.status = edtSituacao->text();
    rotulos.emissao = db_.serverDateTime();
    report::ShowPreview(ImprimeTransacaoContagem(count_, rotulos),
                        QStringLiteral("Transações de Contagem"), this);
}

} // namespace tarvo::inventory
