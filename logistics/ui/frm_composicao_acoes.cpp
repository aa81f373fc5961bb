#include "logistics/ui/frm_composicao.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/lote_composicao.h"
#include "logistics/tdm_itinerario.h"
#include "logistics/ui/campos_composicao.h"
#include "logistics/ui/frm_compo_itens.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/ui/frm_pesq_viagem.h"
#include "sales/ui/frm_pesq_itinerario.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString tipoCampo(const QWidget *w)
{
    return w->property("tipoCampo").toString();
}

void poeValor(QWidget *w, const QVariant &v)
{
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable() || c->itemData(1).isNull()) {
            const int i = c->findText(v.toString().trimmed());
            if (i >= 0)
                c->setCurrentIndex(i);
            else if (c->isEditable())
                c->setEditText(v.toString().trimmed());
            else
                c->setCurrentIndex(0);
            return;
        }
        for (int i = 0; i < c->count(); ++i)
            if (!c->itemData(i).isNull() && !v.isNull() &&
                c->itemData(i).toString().trimmed() == v.toString().trimmed()) {
                c->setCurrentIndex(i);
                return;
            }
        c->setCurrentIndex(0);
    } else if (auto *k = qobject_cast<QCheckBox *>(w)) {
        k->setChecked(v.toString().trimmed() == u"S"_s);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        p->setPlainText(v.toString().trimmed());
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const QString t = tipoCampo(e);
        if (t == u"dataHora"_s)
            e->setText(v.isNull() ? QString() : textoDataHoraCompo(db::toDateTime(v)));
        else if (t == u"valor"_s)
            e->setText(v.isNull() ? QString() : formatFloat(u"#,##0.00"_s, v.toDouble()));
        else
            e->setText(v.toString().trimmed());
    }
}

QVariant leValor(const QWidget *w)
{
    if (auto *c = qobject_cast<const QComboBox *>(w)) {
        if (c->isEditable() || c->itemData(1).isNull()) {
            const QString t = c->currentText().trimmed();
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        return c->currentData();
    }
    if (auto *k = qobject_cast<const QCheckBox *>(w))
        return k->isChecked() ? u"S"_s : u"N"_s;
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w)) {
        const QString t = p->toPlainText().trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    auto *e = qobject_cast<const QLineEdit *>(w);
    const QString t = e ? e->text().trimmed() : QString();
    if (t.isEmpty())
        return QVariant();
    const QString tipo = tipoCampo(e);
    if (tipo == u"dataHora"_s) {
        const QDateTime d = dataHoraCompo(t);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (tipo == u"inteiro"_s)
        return t.toInt();
    if (tipo == u"valor"_s) {
        try {
            return TextoParaValor(t);
        } catch (const std::exception &) {
            return QVariant();
        }
    }
    return t;
}

QString peso(const QVariant &v)
{
    return formatFloat(u"#,0.000;-#,0.000"_s, v.toDouble());
}

} // namespace

void TfrmComposicao::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] {
        salvandoImpressao_ = false;
        imprimeTela_ = false;
        ui::AplicaPermissoesPorRotina(db_, usuarioCompo(), db::currentCompany(), u"Logística"_s,
                                      u"Composição"_s, Novo, Alterar, Excluir);
        carregaListas();
        razaoSocial_ =
            receivables::TipoExibicaoUsuario(db_, db::currentCompany(), usuarioCompo()) == 1;
        if (razaoSocial_)
            dbgItens->setHorizontalHeaderItem(3, new QTableWidgetItem(u"Razão Social"_s));
        if (!cab_)
            InstSelectCompo(logistics::MaxCodComposicao(db_) - 1);
        pgcCompo->setCurrentIndex(0);
        limpaModos();
        VerificaDadosComposicao();
        // Composing from a batch: only a new load.
        if (LoteParaComposicao())
            for (QAction *a : {Alterar, Excluir, Pesquisar})
                a->setVisible(false);
    });
}

void TfrmComposicao::InstSelectCompo(int romId)
{
    cab_ = LeRomaneio(db_, db::currentCompany(), romId);
    ctes_ = cab_ ? CarregaDadosCTE(db_, cab_->codEmp(), cab_->romId()) : QList<CteRomaneio>();
    percurso_ =
        cab_ ? CarregaDadosPercurso(db_, cab_->codEmp(), cab_->romId()) : QList<UfPercurso>();
    mostraCabecalho();
    ConsultaItensComposicao();
}

void TfrmComposicao::mostraCabecalho()
{
    mostrandoCabecalho_ = true;
    const Romaneio r = cab_.value_or(Romaneio{});
    dbeRomId->setText(cab_ ? QString::number(r.romId()) : QString());
    const QDateTime data = db::toDateTime(r.valor(u"DATA"_s));
    dbeData->setText(data.isValid() ? data.date().toString(u"dd/MM/yyyy"_s) : QString());
    for (const auto &c : campos_)
        poeValor(c.second, r.valor(c.first));
    const QVariant itn = r.valor(u"ITNCOD"_s);
    edtItnCod->setText(
        itn.isNull() ? QString() : QStringLiteral("%1").arg(itn.toInt(), 3, 10, QLatin1Char('0')));
    ConsultaItinerario();
    dbeQtdEnt->setText(r.texto(u"QTDENT"_s));
    dbePesLiq->setText(cab_ ? peso(r.valor(u"PESLIQ"_s)) : QString());
    dbePesBru->setText(cab_ ? peso(r.valor(u"PESBRU"_s)) : QString());
    dbeUsuario->setText(r.texto(u"USUARIO"_s));
    dbeUsuaIncalt->setText(r.texto(u"USUA_INCALT"_s));
    const QDateTime alt = db::toDateTime(r.valor(u"DT_INCALT"_s));
    dbeDtIncalt->setText(alt.isValid() ? alt.toString(u"dd/MM/yyyy HH:mm:ss"_s) : QString());
    for (QLineEdit *e : camposStatus) {
        const QString coluna = e->property("coluna").toString();
        e->setText(coluna == u"MDFE_SITUACAO_DESC"_s
                       ? (cab_ ? DescricaoSituacaoMDFe(r.valor(u"MDFE_SITUACAO"_s)) : QString())
                       : r.texto(coluna));
    }
    mostraPlaca();
    mostraMDFe();
    mostrandoCabecalho_ = false;
}

void TfrmComposicao::leCampos()
{
    if (!cab_)
        return;
    for (const auto &c : campos_)
        cab_->set(c.first, leValor(c.second));
    const QString itn = edtItnCod->text().trimmed();
    cab_->set(u"ITNCOD"_s, itn.isEmpty() ? QVariant() : QVariant(itn.toInt()));
}

void TfrmComposicao::mostraMDFe()
{
    grdPercurso->setRowCount(int(percurso_.size()));
    for (int i = 0; i < percurso_.size(); ++i) {
        grdPercurso->setItem(i, 0, new QTableWidgetItem(QString::number(percurso_[i].ufId)));
        grdPercurso->setItem(i, 1, new QTableWidgetItem(percurso_[i].uf));
    }
    grdCTe->setRowCount(int(ctes_.size()));
    for (int i = 0; i < ctes_.size(); ++i) {
        const QStringList celulas{QString::number(ctes_[i].cteId), ctes_[i].cidadeDescricao,
                                  ctes_[i].chave, ctes_[i].segCodBarras};
        for (int c = 0; c < celulas.size(); ++c)
            grdCTe->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
}

void TfrmComposicao::mostraPlaca()
{
    dbePlaca->clear();
    const QVariant vei = dblVeiculo->currentData();
    if (vei.isNull())
        return;
    dbePlaca->setText(
        db_.scalar(u"SELECT PLACA FROM LG_VEICULO WHERE COD_EMP = ? AND COD_VEI = ?"_s,
                   {db::currentCompany(), vei})
            .toString()
            .trimmed());
}

void TfrmComposicao::ConsultaItinerario()
{
    lblItnDes->setText(
        cab_ ? logistics::ConsultaItinerario(db_, db::currentCompany(),
                                             edtItnCod->text().trimmed().isEmpty()
                                                 ? QVariant()
                                                 : QVariant(edtItnCod->text().toInt()))
             : QString());
}

void TfrmComposicao::edtItnCodExit()
{
    const QString t = edtItnCod->text().trimmed();
    if (t.isEmpty() || mostrandoCabecalho_)
        return;
    edtItnCod->setText(QStringLiteral("%1").arg(t.toInt(), 3, 10, QLatin1Char('0')));
    const QString descricao = logistics::ConsultaItinerario(db_, db::currentCompany(), t.toInt());
    if (descricao.isEmpty()) {
        MensagemSistema(u"Itinerario não cadastrado. Clique no botão pesquisar."_s, u"I"_s);
        edtItnCod->clear();
        lblItnDes->clear();
        return;
    }
    lblItnDes->setText(descricao);
}

void TfrmComposicao::veiculoEscolhido()
{
    if (mostrandoCabecalho_ || !(incluindo_ || alterando_)) {
        mostraPlaca();
        return;
    }
    mostraPlaca();
    const QVariant cod = dblVeiculo->currentData();
    if (cod.isNull())
        return;
    for (const VeiculoRomaneio &v : TdmItinerario(db_).Veiculos(db::currentCompany())) {
        if (v.codVei != cod.toInt())
            continue;
        if (!v.codMotPdr.isNull())
            poeValor(dblMotorista, v.codMotPdr);
        // The vehicle's toll-voucher defaults: a supplier switches the voucher on.
        if (!v.cnpjFornValePedagio.isEmpty()) {
            chkValePedagio->setChecked(true);
            dbeCnpjForn->setText(v.cnpjFornValePedagio);
            if (!v.cnpjPagadorValePedagio.isEmpty())
                dbeCnpjPagador->setText(v.cnpjPagadorValePedagio);
        } else {
            chkValePedagio->setChecked(false);
            dbeCnpjForn->clear();
            dbeCnpjPagador->clear();
        }
    }
}

void TfrmComposicao::HabilitaValePedagio()
{
    const bool sim = chkValePedagio->isChecked() && (incluindo_ || alterando_);
    for (QLineEdit *e : {dbeCnpjForn, dbeCnpjPagador, dbeNumCompra, dbeVrValePed})
        e->setEnabled(sim);
}

void TfrmComposicao::ConsultaItensComposicao()
{
    itens_ = cab_ && cab_->romId() > 0
                 ? logistics::ConsultaItensComposicao(db_, db::currentCompany(), cab_->romId())
                 : QList<DocumentoComposicao>();
    dbgItens->setRowCount(int(itens_.size()));
    for (int r = 0; r < itens_.size(); ++r) {
        const DocumentoComposicao &d = itens_[r];
        const QStringList celulas{QString::number(d.seq),
                                  QString::number(d.codFil),
                                  QString::number(d.codPed),
                                  razaoSocial_ ? d.razaoSocial : d.nomeFantasia,
                                  d.tipo,
                                  d.obs,
                                  d.tipoVda};
        for (int c = 0; c < celulas.size(); ++c)
            dbgItens->setItem(r, c, new QTableWidgetItem(celulas[c]));
    }
    if (!itens_.isEmpty())
        dbgItens->setCurrentCell(int(itens_.size()) - 1, 0);
    if (alterando_ && ultimaSeqGravada_ == 0 && !itens_.isEmpty())
        ultimaSeqGravada_ = itens_.last().seq;
}

int TfrmComposicao::linhaAtual() const
{
    const int r = dbgItens->currentRow();
    return r >= 0 && r < int(itens_.size()) ? r : int(itens_.size()) - 1;
}

void TfrmComposicao::edicao(bool sim)
{
    for (QAction *a : {Salvar, Cancelar, actIncluir, actAlterar, actExcluir})
        a->setEnabled(sim);
    btnPesqItinerario->setEnabled(sim);
    for (QAction *a : {Novo, Alterar, Excluir, Pesquisar})
        a->setEnabled(!sim);
    for (QWidget *w : {static_cast<QWidget *>(dblVeiculo), static_cast<QWidget *>(dblMotorista),
                       static_cast<QWidget *>(dblAjudante), static_cast<QWidget *>(dblFilialMDFe),
                       static_cast<QWidget *>(dbeConferente), static_cast<QWidget *>(edtItnCod),
                       static_cast<QWidget *>(dbeDatHorSai), static_cast<QWidget *>(dbeKMIni),
                       static_cast<QWidget *>(pgcMDFe), static_cast<QWidget *>(dbeQtdEngSai),
                       static_cast<QWidget *>(dbeObsSai)})
        w->setEnabled(sim);
    for (QPushButton *b : {btnCimaUm, btnBaixoUm, btnCob, btnCarga})
        b->setEnabled(sim && alterando_);
    HabilitaValePedagio();
}

void TfrmComposicao::VerificaDadosComposicao()
{
    edicao(false);
    if (!cab_)
        for (QAction *a : {Alterar, Excluir, Pesquisar})
            a->setEnabled(false);
    actImprimir->setEnabled(cab_.has_value());
    actTela->setEnabled(cab_.has_value());
    ConsultaItinerario();
}

void TfrmComposicao::limpaModos()
{
    incluindo_ = alterando_ = cabecalhoGravado_ = salvandoImpressao_ = false;
    ultimaSeqGravada_ = 0;
}

void TfrmComposicao::mostraRecusa(const Recusa &r)
{
    MensagemSistema(r.mensagem, r.erro ? u"E"_s : u"I"_s);
    pgcCompo->setCurrentIndex(0);
    const std::pair<const char16_t *, QWidget *> campos[] = {
        {u"COD_VEI", dblVeiculo}, {u"COD_MOT", dblMotorista},   {u"CONFERENTE", dbeConferente},
        {u"ITNCOD", edtItnCod},   {u"DATHORSAI", dbeDatHorSai}, {u"KMINI", dbeKMIni},
        {u"ITENS", dbgItens}};
    for (const auto &c : campos)
        if (r.campo == QString::fromUtf16(c.first))
            c.second->setFocus();
}

void TfrmComposicao::mostraRecusaMDFe(const RecusaMDFe &r)
{
    MensagemSistema(r.mensagem, r.erro ? u"E"_s : u"I"_s);
    switch (r.pagina) {
    case PaginaMDFe::Cadastro:
        pgcCompo->setCurrentIndex(0);
        return;
    case PaginaMDFe::Percurso:
        pgcMDFe->setCurrentIndex(0);
        break;
    case PaginaMDFe::ValePedagio:
        pgcMDFe->setCurrentIndex(1);
        break;
    case PaginaMDFe::Documentos:
    case PaginaMDFe::Seguro:
    case PaginaMDFe::Totais:
        pgcMDFe->setCurrentIndex(3);
        pgcCTe->setCurrentIndex(r.pagina == PaginaMDFe::Documentos ? 0
                                : r.pagina == PaginaMDFe::Seguro   ? 1
                                                                   : 2);
        break;
    case PaginaMDFe::Produto:
        pgcMDFe->setCurrentIndex(4);
        break;
    }
    pgcCompo->setCurrentIndex(3);
}

void TfrmComposicao::MaxCodComposicao()
{
    if (cab_)
        cab_->set(u"ROMID"_s, logistics::MaxCodComposicao(db_));
    dbeRomId->setText(cab_ ? QString::number(cab_->romId()) : QString());
}

bool TfrmComposicao::ConsistirDadosComposicao()
{
    leCampos();
    if (!cab_)
        return false;
    if (const Recusa r = logistics::ConsistirDadosComposicao(*cab_)) {
        mostraRecusa(r);
        return false;
    }
    return true;
}

} // namespace tarvo::logistics
