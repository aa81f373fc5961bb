#include "receivables/servicos_romaneio.h"

#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "receivables/settlement_work_rows.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

bool liquidacaoTotal(const RecebimentoParcela &r)
{
    return r.tipoLiq.trimmed() == u"LIQ.TOT"_s;
}

} // namespace

void AplicaRegraRecebimento(RecebimentoParcela &r)
{
    if (liquidacaoTotal(r)) {
        r.valorPago = ArredondaValor(r.valorDocto + r.juros - r.desconto, 2);
        r.dtVenctoTransp = QVariant();
    } else {
        r.valorPago =
            ArredondaValor(r.valorDocto + r.juros - r.desconto - r.vrSaldo.toDouble(), 2);
    }
}

void CalculaSaldoTipoLiquidacao(RecebimentoParcela &r, double valorDocto, double recebido)
{
    if (liquidacaoTotal(r)) {
        r.vrSaldo = QVariant();
        r.dtVenctoTransp = QVariant();
        return;
    }
    const QString t = r.tipoLiq.trimmed();
    if (t == u"LIQ.PAR+"_s || t == u"LIQ.PAR-"_s)
        r.vrSaldo = ArredondaValor(valorDocto - recebido, 2);
}

void AtualizaTipoLiquidacao(db::Database &db, RecebimentoParcela &r)
{
    if (liquidacaoTotal(r)) {
        r.vrSaldo = QVariant();
        r.dtVenctoTransp = QVariant();
        r.parcTransp = QVariant();
        return;
    }
    r.parcTransp = ObtemUltimaParcela(db, r.codEmp, r.titulo, r.tipo, r.codFil, r.serie) + 1;
    const QDate vencimento =
        ObtemVencimentoParcela(db, r.codEmp, r.titulo, r.tipo, r.parcela, r.serie, r.codFil);
    r.dtVenctoTransp = vencimento.isValid() ? QVariant(vencimento) : QVariant();
    r.desconto = 0;
    r.juros = 0;
    const QString t = r.tipoLiq.trimmed();
    if (t == u"LIQ.PAR+"_s || t == u"LIQ.PAR-"_s)
        r.vrSaldo = ArredondaValor(r.valorDocto - r.valorPago, 2);
    AplicaRegraRecebimento(r);
}

void AplicaCMC7(PagamentoRecebimento &p, const QString &cmc7)
{
    p.cmc7 = cmc7;
    if (cmc7.contains(u'.'))
        return;
    QString banco, agencia, conta, digito, cheque;
    SeparaCMC7(cmc7, banco, agencia, conta, digito, cheque);
    p.codBan = banco.isEmpty() ? QVariant() : QVariant(banco.toInt());
    p.agencia = agencia;
    p.contaCorrente = conta.isEmpty() ? QString() : QString::number(conta.toLongLong());
    p.numCheq = cheque.isEmpty() ? QString() : QString::number(cheque.toLongLong());
}

bool ObtemNotaFiscalPedido(db::Database &db, int company, int order, const QString &tipo,
                           NotaFiscalPedido &nota)
{
    if (tipo.trimmed() != u"PD"_s)
        return false;
    QSqlQuery q = db.exec(u"SELECT NF, SERIE, COD_FIL_NF FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                          " COD_PED = ?"_s,
                          {company, order});
    if (!q.next() || q.value(0).toInt() == 0)
        return false;
    nota.nf = q.value(0).toInt();
    nota.serie = q.value(1).toString().trimmed();
    nota.filial = q.value(2).toInt();
    return true;
}

QStringList CarregaTiposDocumento(db::Database &db, int company, int *selecionado)
{
    QStringList tipos;
    QSqlQuery q = db.exec(u"SELECT COD_TIP FROM CR_TIPODOCTO WHERE COD_EMP = ? ORDER BY COD_TIP"_s,
                          {company});
    while (q.next())
        tipos << q.value(0).toString().trimmed();
    // The order type is chosen by its code: each installation keeps its own list of types.
    if (selecionado)
        *selecionado = tipos.isEmpty() ? -1 : std::max(0, int(tipos.indexOf(u"PD"_s)));
    return tipos;
}

bool AdicionaTituloRomaneioCobranca(db::Database &db, int company, TituloRomaneio &titulo,
                                    const QString &modo, ClienteTituloRomaneio &cliente,
                                    QList<RecebimentoParcela> *recebimentos)
{
    cliente = {};
    const QVariantList chave{company, titulo.filial, titulo.numero, titulo.tipo.trimmed(),
                             titulo.serie.trimmed()};
    const QString onde = u" WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND"
                         " SERIE = ?"_s;
    const QVariant pago = db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS"_s + onde +
                                        u" AND PARCELA = ?"_s,
                                    chave + QVariantList{titulo.parcela});
    if (!pago.isNull()) {
        MensagemSistema(u"Titulo/Parcela liquidado(a) no contas a receber.\n"
                        "Impossível vincular recebimento, verifique o financeiro do cliente!"_s,
                        u"I"_s);
        return false;
    }
    QSqlQuery t = db.exec(u"SELECT OPERACAO, COD_CLI FROM CR_TITULO"_s + onde, chave);
    const bool existe = t.next();
    const QString operacao = existe ? t.value(0).toString().trimmed() : QString();
    const int codCli = existe ? t.value(1).toInt() : 0;
    t.finish();
    if (operacao == u"P"_s) {
        MensagemSistema(u"Não é permitido adicionar o Titulo ao romaneio, Titulo lançado como "
                        "Previsão\nNo módulo contas a receber altere o tipo de operação do Titulo "
                        "para Efetivo para adicionar o Titulo ao romaneio"_s,
                        u"I"_s);
        return false;
    }
    NotaFiscalPedido nota;
    if (ObtemNotaFiscalPedido(db, company, titulo.numero, titulo.tipo, nota)) {
        titulo.tipo = u"NF"_s;
        titulo.numero = nota.nf;
        titulo.serie = nota.serie;
        titulo.filial = nota.filial;
        MensagemSistema(u"Pedido vinculado à Nf: "_s + QString::number(nota.nf), u"I"_s);
        return false;
    }
    if (!existe) {
        MensagemSistema(u"Título não cadastrado no contas a receber"_s, u"I"_s);
        return false;
    }
    if (modo == u"S"_s && recebimentos && recebimentos->isEmpty()) {
        RecebimentoParcela r;
        r.codEmp = company;
        r.codFil = titulo.filial;
        r.titulo = titulo.numero;
        r.tipo = titulo.tipo.trimmed();
        r.parcela = titulo.parcela;
        r.serie = titulo.serie.trimmed();
        r.tipoLiq = u"LIQ.TOT"_s;
        recebimentos->append(r);
    }
    if (codCli == 0) {
        cliente.nome = db.scalar(u"SELECT NOME_CONS FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                 " COD_PED = ? AND SERIE = ?"_s,
                                 {company, titulo.numero, titulo.serie.trimmed()})
                           .toString()
                           .trimmed();
        return true;
    }
    // The customer by its key, the company as an expression: never analysed, the sellers'
    // index led by the company looked as cheap and read all the company's customers.
    QSqlQuery p = db.exec(u"SELECT C.NOME_FANTASIA, P.VR_PAR FROM CR_PARCELAS P"
                          " JOIN TCLIENTES C ON "_s +
                              db::customerByKey(db, u"C"_s) +
                              u" WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.TITULO = ? AND"
                              " P.TIPO = ? AND P.SERIE = ? AND P.PARCELA = ?"_s,
                          QVariantList{company, codCli} + chave + QVariantList{titulo.parcela});
    if (!p.next()) {
        MensagemSistema(u"Número do pedido não cadastrado"_s, u"I"_s);
        return false;
    }
    cliente.nome = p.value(0).toString().trimmed();
    cliente.valor = p.value(1).toDouble();
    return true;
}

} // namespace tarvo::receivables
