#include "receivables/ui/tf_bxcrp.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "receivables/settlement_work_rows.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QString itemPortador(int codPort, const QString &descricao)
{
    return QString::number(codPort).rightJustified(3, u'0') + u"-"_s + descricao.trimmed();
}

QString itemConta(const QString &codCta, const QString &descricao)
{
    return codCta.trimmed().leftJustified(10, u' ') + u"-"_s + descricao.trimmed();
}

// Selects the item of this code, adding it when the list does not hold it.
void selecionaCodigo(QComboBox *lista, const QVariant &codigo, const QString &texto)
{
    int i = lista->findData(codigo);
    if (i < 0) {
        lista->addItem(texto, codigo);
        i = lista->count() - 1;
    }
    lista->setCurrentIndex(i);
}

} // namespace

// The customer shown is the one the simplified settlement keeps to; none shown, none chosen.
bool TF_bxcrp::clienteDiferente(int codCli)
{
    return DBEdit1->text().trimmed() != QString::number(codCli);
}

// The simplified settlement pays what the grid holds by the form of its parameter. One line
// carries the documents total: the line made for the instalments before is replaced, since a
// line added per instalment would count the earlier ones again as received.
void TF_bxcrp::linhaSimplificada()
{
    const int i = dblcboxFormaPagto->findData(FormaPagtoBaixaSimplificada(*db_));
    if (i < 0)
        return;
    db::Dataset &p = rows_->cds_Exibir_Rec_Parc;
    const QVariant forma = dblcboxFormaPagto->itemData(i);
    if (valorAutomatico_ > 0)
        for (p.First(); !p.Eof(); p.Next())
            if (p.FieldByName(u"Cod_Fpg"_s).AsInteger() == forma.toInt() &&
                std::abs(p.FieldByName(u"Valor_Pago"_s).AsFloat() - valorAutomatico_) < 0.005) {
                p.Delete();
                break;
            }
    double documentos = 0;
    db::Dataset &t = rows_->cds_TabTemp;
    for (t.First(); !t.Eof(); t.Next())
        documentos += t.FieldByName(u"ValorDocto"_s).AsFloat();
    dblcboxFormaPagto->setCurrentIndex(i);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QDate hoje = db_->serverDateTime().date();
    p.Append();
    p.FieldByName(u"Cod_Fpg"_s).SetValue(forma);
    p.FieldByName(u"Descricao"_s).SetValue(dblcboxFormaPagto->itemText(i));
    p.FieldByName(u"Lote"_s).SetValue(0);
    p.FieldByName(u"Valor_Pago"_s).SetValue(documentos);
    p.FieldByName(u"Dt_Pagto"_s).SetValue(hoje);
    p.FieldByName(u"Dt_Movto"_s).SetValue(hoje);
    p.FieldByName(u"Usuario"_s).SetValue(user.nickname);
    p.Post();
    valorAutomatico_ = documentos;
    CalcVlrPagoBaixa(*rows_);
    exibeGrades();
    btnSalvar->setEnabled(true);
    btnSalvar->show();
    btnSalvar->setFocus();
}

// The payment form's preferred holder opens the cash panel with that holder alone.
void TF_bxcrp::portadorPreferencial(const QVariant &forma)
{
    QSqlQuery q = db_->exec(u"SELECT P.COD_PORT, P.DESCRICAO FROM PV_FPG F JOIN CX_PORTADOR P ON"
                            " P.COD_EMP = F.COD_EMP AND P.COD_PORT = F.COD_PORT_PREF WHERE"
                            " F.COD_EMP = ? AND F.COD_FPG = ?"_s,
                            {db::currentCompany(), forma});
    if (!q.next())
        return;
    if (!pnlIntegracaoCB->isVisible())
        btnIntegracaoCPClick();
    reduzLista(cbbPortador, itemPortador(q.value(0).toInt(), q.value(1).toString()),
               q.value(0).toInt());
}

// A settlement's cash movement shown with it: holder, counterpart, account and history, fixed.
void TF_bxcrp::exibeCaixaDoLote(int lote)
{
    const int seq = db_->scalar(u"SELECT SEQ_LANCTO_CXABCO FROM CR_RECEBIMENTO_PAGTO WHERE"
                                " COD_EMP = ? AND LOTE = ? ORDER BY SEQ LIMIT 1"_s,
                                {db::currentCompany(), lote})
                        .toInt();
    if (seq <= 0)
        return;
    QSqlQuery q = db_->exec(
        u"SELECT M.COD_PORT, P.DESCRICAO, M.COD_PORT_CONTPART, CP.DESCRICAO, M.COD_CTA,"
        " C.DESCRICAO, M.HISTORICO FROM CX_MOVIMENTO M LEFT JOIN CX_PORTADOR P ON"
        " P.COD_EMP = M.COD_EMP AND P.COD_PORT = M.COD_PORT LEFT JOIN CX_PORTADOR CP ON"
        " CP.COD_EMP = M.COD_EMP AND CP.COD_PORT = M.COD_PORT_CONTPART LEFT JOIN CX_CONTAS C ON"
        " C.COD_EMP = M.COD_EMP AND C.COD_FIL = M.COD_FIL AND C.COD_CTA = M.COD_CTA"
        " WHERE M.COD_EMP = ? AND M.SEQ = ?"_s,
        {db::currentCompany(), seq});
    if (!q.next())
        return;
    selecionaCodigo(cbbPortador, q.value(0).toInt(),
                    itemPortador(q.value(0).toInt(), q.value(1).toString()));
    if (q.value(2).toInt() > 0)
        selecionaCodigo(cbbPortadorCP, q.value(2).toInt(),
                        itemPortador(q.value(2).toInt(), q.value(3).toString()));
    const QString conta = q.value(4).toString().trimmed();
    if (!conta.isEmpty())
        selecionaCodigo(cbbConta, conta, itemConta(conta, q.value(5).toString()));
    edtHistorico->setText(q.value(6).toString().trimmed());
    for (QWidget *w :
         std::initializer_list<QWidget *>{cbbPortador, cbbPortadorCP, cbbConta, edtHistorico})
        w->setEnabled(false);
}

ResultadoCaixaBaixa TF_bxcrp::AtendeLancamentoCaixa(const ChamadaCaixaBaixa &chamada)
{
    resultadoCaixa_ = ResultadoCaixaBaixa();
    if (chamada.modo == ChamadaCaixaBaixa::Modo::Consulta) {
        apresentaConsulta(chamada.loteIntegracao);
        return resultadoCaixa_;
    }
    return geraBaixaCaixa(chamada);
}

void TF_bxcrp::apresentaConsulta(int lote)
{
    Exibir_Dados_Baixado(lote);
    btnCancelarBaixa->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{
             btnExcluirPagtoTit, btnCancelar, btnAdi_Titulo, btnAdicionar, btnSalvar, btnExcluir,
             btnImp, btnTit_Aberto_Cliente, Etipo, DBEdit1, edtParcela})
        w->setEnabled(false);
    Etitulo->setReadOnly(true);
    btnImp->show();
}

ResultadoCaixaBaixa TF_bxcrp::geraBaixaCaixa(const ChamadaCaixaBaixa &c)
{
    const int company = db::currentCompany();
    Tag = c.modo == ChamadaCaixaBaixa::Modo::LancamentoExistente ? 1 : 2;
    SeqLanctoBaixa = c.SeqLanctoBaixa;
    const int filial = dblcboxFil->findData(c.codFil);
    if (filial >= 0)
        dblcboxFil->setCurrentIndex(filial);
    Etitulo->setText(QString::number(c.titulo));
    Etipo->clear();
    Etipo->addItems({QString(), c.tipo.trimmed()});
    Etipo->setCurrentIndex(1);
    edtSerie->setText(c.serie.trimmed());
    edtParcela->setText(u"1"_s);
    const int linhas = rows_->cds_TabTemp.RecordCount();
    btnAdi_TituloClick();
    // Not added: refused, or already settled and shown.
    if (rows_->cds_TabTemp.RecordCount() == linhas || exibeBaixa_)
        return resultadoCaixa_;
    dbeValorRec->setText(formatFloat(u"#,##0.00"_s, c.valorPago));
    dblcboxFormaPagto->setCurrentIndex(dblcboxFormaPagto->findData(c.codFpg));
    dbeDataPagto->setText(c.dtPagto.toString(u"dd/MM/yyyy"_s));
    const int pagamentos = rows_->cds_Exibir_Rec_Parc.RecordCount();
    btnAdicionarClick();
    if (rows_->cds_Exibir_Rec_Parc.RecordCount() == pagamentos)
        return resultadoCaixa_;
    treasury::TdmCaixaeBancos cx(*db_);
    const auto portador = cx.Portador(company, c.portador);
    reduzLista(cbbPortador, itemPortador(c.portador, portador ? portador->descricao : QString()),
               c.portador);
    const auto conta = cx.Conta(company, c.conta.trimmed());
    reduzLista(cbbConta, itemConta(c.conta, conta ? conta->descricao : QString()),
               c.conta.trimmed());
    edtHistorico->setText(c.historico);
    btnSalvarClick();
    if (resultadoCaixa_.pedeSenha)
        for (QWidget *w : std::initializer_list<QWidget *>{btnSalvar, btnCancelar, btnFechar})
            w->setEnabled(false);
    return resultadoCaixa_;
}

} // namespace tarvo::receivables
