#include "nfe/cancela_nf.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_digitada_gravacao.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/cancelamento_nf.h"
#include "nfe/cancelamento_nf_routines.h"
#include "nfe/tdm_cancelamento_nfe.h"

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

const QString kParcelaPaga = u"NÃO É POSSÍVEL CANCELAR ESTA N.F. (PARCELA PAGA)"_s;

// The answers with which the authority registers a cancellation.
bool cancelamentoRegistrado(const QString &retorno)
{
    static const QStringList respostas{u"101"_s, u"135"_s, u"151"_s,
                                       u"155"_s, u"218"_s, u"573"_s};
    return respostas.contains(retorno.trimmed());
}

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

QString refusalEstadoNF(const NotaCancelaNF &nota, ModoCancelaNF modo)
{
    if (nota.nf <= 0)
        return u"Informe o número da NF"_s;
    if (!nota.encontrada)
        return u"Pesquise a Nota Fiscal antes de continuar."_s;
    if (nota.cancelada())
        return u"A Nota Fiscal "_s + QString::number(nota.nf) + u" já está cancelada!"_s;
    if (nota.denegadaEstorno == u"S")
        return u"A Nota Fiscal "_s + QString::number(nota.nf) + u" denegada já foi estornada!"_s;
    if (modo == ModoCancelaNF::Desvinculacao)
        return {};
    if (nota.chave.isEmpty() && nota.retornoCanc.isEmpty())
        return {};
    if (!cancelamentoRegistrado(nota.retornoCanc))
        return nota.denegada() ? QString()
                               : u"Nfe ainda está registrada no SEFAZ, cancelamento não permitido! "
                                 "Efetuar o cancelamento no MorvicZudEreziz!"_s;
    if (nota.situacao != u"5" && nota.situacao != u"7")
        return u"Cancelamento de NFe somente é permitido em notas autorizadas pelo SEFAZ!"_s;
    return {};
}

// The invoice's receivable instalments: whether one is settled, whether one has a boleto.
QString recusaFinanceiraNF(db::Database &db, const NotaCancelaNF &nota, ModoCancelaNF modo)
{
    QSqlQuery q = db.exec(u"SELECT MAX(CASE WHEN DT_PAGTO IS NOT NULL THEN 1 ELSE 0 END),"
                          " MAX(CASE WHEN BOLID IS NOT NULL THEN 1 ELSE 0 END) FROM CR_PARCELAS"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = 'NF' AND"
                          " SERIE = ?"_s,
                          {nota.empresa, nota.filial, nota.nf, nota.serie});
    const bool paga = q.next() && q.value(0).toInt() == 1;
    const bool boleto = q.value(1).toInt() == 1;
    q.finish();
    if (boleto)
        return u"Existe boleto(s) emitido(s) para NF: "_s + QString::number(nota.nf) +
               u" Série: "_s + nota.serie + u" Filial: "_s + QString::number(nota.filial) +
               u"\rCancele o(s) boleto(s) e tente novamente!"_s;
    if (paga)
        return kParcelaPaga;
    if (modo == ModoCancelaNF::Cancelamento && nota.fornecedor &&
        !db.scalar(u"SELECT 1 FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ?"
                   " AND TIPO_TITULO = 'NF' AND COD_DIV = ? AND SITUACAO = 'F'"_s,
                   {nota.empresa, nota.codCli, nota.nf, nota.filial})
             .isNull())
        return kParcelaPaga;
    return {};
}

// Unlinking in one transaction; the message of a stop is returned to be shown after it.
QString desvincula(TUdm_CancelamentoNFe &dm, const NotaCancelaNF &nota)
{
    db::Database &db = dm.adoconn();
    db::Transaction tx(db);
    QSqlQuery trava =
        db::lockRows(db, u"SELECT FLAG FROM NF_LANC WHERE "_s + invoicing::CondicaoNotaPorChave(db),
                     {nota.empresa, nota.filial, nota.codLanc});
    if (!trava.next())
        return u"Nota Fiscal não encontrada"_s;
    // Cancelled meanwhile on another workstation.
    if (texto(trava.value(0)) == u"C")
        return u"A Nota Fiscal "_s + QString::number(nota.nf) + u" já está cancelada!"_s;
    trava.finish();
    const int codLanc = invoicing::SP_ERP_DESVINCULARNFPEDIDOVENDA(db, nota.filial, nota.empresa,
                                                                   nota.nf, nota.serie)
                            .rCOD_LANC.value_or(0);
    const db::RowSet linhas = SP_ERP_CONSNFPEDIDOCANCEL(db, nota.empresa, codLanc, nota.filial);
    QList<int> pedidos;
    for (int i = 0; i < linhas.size(); ++i)
        pedidos << linhas.value(i, u"COD_PED"_s).toInt();
    // The instalments go with their title.
    const QVariantList titulo{nota.empresa, nota.nf, nota.filial, nota.serie};
    db.write(u"DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ? AND TIPO = 'NF' AND"
             " COD_DIV = ? AND SERIE = ?"_s,
             titulo);
    db.write(u"DELETE FROM CR_TITULO WHERE COD_EMP = ? AND TITULO = ? AND TIPO = 'NF' AND"
             " COD_DIV = ? AND SERIE = ?"_s,
             titulo);
    RecriaTitulosPedidosNF(dm, nota.empresa, pedidos, [](const char *) {});
    db.write(u"DELETE FROM NF_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"_s,
             {nota.empresa, nota.filial, codLanc});
    tx.commit();
    return {};
}

} // namespace

bool NotaCancelaNF::denegada() const
{
    return situacao == u"8" && status == u"2";
}

QString NotaCancelaNF::situacaoTexto() const
{
    return cancelada() ? u"CANCELADA"_s : u"EMITIDA"_s;
}

QString RotinaCancelaNF(ModoCancelaNF modo)
{
    return modo == ModoCancelaNF::Cancelamento ? u"Cancela NF"_s
                                               : u"Desvincular NF-Ped.de Venda"_s;
}

NotaCancelaNF PesquisaNotaCancelaNF(db::Database &db, int empresa, int filial, int nf,
                                    const QString &serie)
{
    NotaCancelaNF n;
    n.empresa = empresa;
    n.filial = filial;
    n.nf = nf;
    n.serie = serie.trimmed();
    QSqlQuery q = db.exec(u"SELECT COD_LANC, FLAG, DENEGADA_ESTORNO, NFE_CHAVEACESSO,"
                          " NFE_STATUS_RET_CANC, NFE_SITUACAO, NFE_STATUS, CFOP, COD_CLI,"
                          " DT_EMISSAO, DT_SAIDA, VR_PRODUTOS, VR_NF FROM NF_LANC WHERE "_s +
                              invoicing::CondicaoNotaPorNumero(db, nf, true),
                          {empresa, filial, nf, n.serie});
    if (nf <= 0 || !q.next())
        return n;
    n.encontrada = true;
    n.codLanc = q.value(0).toInt();
    n.flag = texto(q.value(1));
    n.denegadaEstorno = texto(q.value(2));
    n.chave = texto(q.value(3));
    n.retornoCanc = texto(q.value(4));
    n.situacao = texto(q.value(5));
    n.status = texto(q.value(6));
    n.cfop = texto(q.value(7));
    n.codCli = q.value(8).toInt();
    n.emissao = db::toDate(q.value(9));
    n.saida = db::toDate(q.value(10));
    n.vrProdutos = q.value(11).toDouble();
    n.vrNf = q.value(12).toDouble();
    q.finish();
    n.fornecedor =
        !db.scalar(u"SELECT 1 FROM TCFO WHERE COD_EMP = ? AND COD_FISCAL = ? AND EST = 'S' AND"
                   " ESTORNO = 'S'"_s,
                   {empresa, n.cfop})
             .isNull();
    const std::optional<QString> nome = n.fornecedor
                                            ? app::FantasiaFornecedor(db, empresa, n.codCli)
                                            : app::RazaoSocialCliente(db, empresa, n.codCli);
    if (nome) {
        n.parceiroCodigo = QString::number(n.codCli);
        n.parceiroNome = nome->trimmed();
    }
    return n;
}

QString PerguntaCancelaNF(const NotaCancelaNF &nota)
{
    return u"Deseja realmente cancelar a NF número "_s + QString::number(nota.nf) + u" ?"_s;
}

QString ValidaCancelaNF(db::Database &db, const NotaCancelaNF &nota, ModoCancelaNF modo)
{
    const QString estado = refusalEstadoNF(nota, modo);
    if (!estado.isEmpty())
        return estado;
    return recusaFinanceiraNF(db, nota, modo);
}

ResultadoCancelaNF ExecutaCancelaNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm,
                                    const NotaCancelaNF &nota, ModoCancelaNF modo)
{
    db::Database &db = dm.adoconn();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::exigeDireitoRotina(db, nota.empresa, usuario.userCode, u"Nota Fiscal"_s,
                            RotinaCancelaNF(modo),
                            modo == ModoCancelaNF::Cancelamento ? app::Direito::Excluir
                                                                : app::Direito::Alterar);
    const QString nf = QString::number(nota.nf);
    if (modo == ModoCancelaNF::Desvinculacao) {
        QString parada;
        try {
            parada = desvincula(dm, nota);
        } catch (const std::exception &e) {
            return {false, errorMessage(e), u"E"_s};
        }
        if (!parada.isEmpty())
            return {false, parada, u"I"_s};
        return {true, u"NF "_s + nf + u" desvinculada do pedido de venda com sucesso!"_s, u"I"_s};
    }
    NotaCancelamentoNF n;
    n.filial = QString::number(nota.filial);
    n.nf = nf;
    n.serie = nota.serie;
    n.cfop = nota.cfop;
    n.codCli = QString::number(nota.codCli);
    n.codLanc = QString::number(nota.codLanc);
    n.denegadaEstorno = nota.denegadaEstorno.isEmpty() ? u"N"_s : nota.denegadaEstorno;
    // A paper invoice has no key and no NF-e status: only its record is cancelled.
    n.nfeStatus = nota.denegada() ? u"2"_s : nota.status == u"1" ? u"1"_s : u"0"_s;
    n.chave = nota.chave;
    try {
        ProcessaCancelamentoNF(nfe, dm, n, DistribuiCancelamento,
                               nota.denegada()
                                   ? u"NF "_s + nf + u" denegada foi estornada com sucesso!"_s
                                   : QString());
    } catch (const db::AbortError &) {
        return {};
    }
    return {true, {}, {}};
}

} // namespace tarvo::nfe
