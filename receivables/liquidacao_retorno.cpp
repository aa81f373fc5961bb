#include "receivables/liquidacao_retorno.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "payables/titulo_juros_desconto.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

void CapturaPorTitulo(db::Database &db, qsizetype quantidade,
                      const std::function<bool(qsizetype)> &titulo,
                      const std::function<void(const QString &)> &falha)
{
    for (qsizetype i = 0; i < quantidade; ++i) {
        try {
            db::Transaction tx(db);
            db::Savepoint sv(db);
            if (!titulo(i))
                continue;
            sv.release();
            tx.commit();
        } catch (const std::exception &e) {
            falha(errorMessage(e));
        }
    }
}

QString LinhaCarteiraRetorno::s(const char *nome) const
{
    return col.value(QString::fromLatin1(nome)).toString().trimmed();
}

bool LinhaCarteiraRetorno::sim(const char *nome) const
{
    return s(nome) == u"S"_s;
}

LinhaCarteiraRetorno LeCarteiraRetorno(db::Database &db, int empresa, const QString &banco,
                                       const QString &carteira)
{
    QSqlQuery q =
        db.exec(u"SELECT * FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                {empresa, banco, carteira});
    if (!q.next())
        throw Error(u"Carteira de cobrança "_s + carteira + u" do banco "_s + banco +
                    u" não cadastrada."_s);
    LinhaCarteiraRetorno out;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c)
        out.col.insert(rec.fieldName(c).toUpper(), q.value(c));
    return out;
}

std::optional<ContratoComercialRetorno> ContratoComercialCliente(db::Database &db, int empresa,
                                                                 const QString &cnpj)
{
    if (cnpj.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery k = db.exec(u"SELECT DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA, PERC_DESCONTO FROM"
                          " VD_CONTRATOCOMERCIAL WHERE COD_EMP = ? AND ((TIPO_CNPJ = 'B' AND"
                          " CNPJ_BASE = ?) OR (COALESCE(TIPO_CNPJ, ' ') <> 'B' AND"
                          " CNPJ_COMPLETO = ?)) ORDER BY COD_CONTRATO"_s,
                          {empresa, cnpj.trimmed().left(8), cnpj.trimmed()});
    if (!k.next())
        return std::nullopt;
    return ContratoComercialRetorno{k.value(0).isNull() ? QDate() : db::toDate(k.value(0)),
                                    k.value(1).isNull() ? QDate() : db::toDate(k.value(1)),
                                    k.value(2).toDouble()};
}

QStringList DivergenciasDescontoRetorno(const QString &numero, double desconto, const QString &cnpj,
                                        const QDate &dataTitulo, double vrPar,
                                        const std::optional<ContratoComercialRetorno> &contrato)
{
    if (desconto <= 0)
        return {};
    const QString inicio = u" - Boleto: "_s + numero + u" - Com valor de desconto(R$ "_s +
                           formatFloat(u"#,##0.00"_s, desconto);
    if (!contrato)
        return {inicio + u"), sem Contrato Comercial especificado, CNPJ: "_s + cnpj};
    QStringList out;
    if (dataTitulo < contrato->inicio || dataTitulo > contrato->fim)
        out << inicio + u"), fora do período de vigência do Contrato Comercial."_s;
    if (desconto > ArredondaValor(vrPar * contrato->perc / 100, 2))
        out << inicio + u"), maior que o especificado no Contrato Comercial, de "_s +
                   formatFloat(contrato->perc, 2, false) + u"%."_s;
    return out;
}

bool CodigoLiquidacaoRetorno(const QString &codigo, const QStringList &codigosCarteira)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return false;
    for (const QString &k : codigosCarteira)
        if (k.trimmed() == c)
            return true;
    return false;
}

bool PagamentoInferiorRetorno(double pago, double total, bool temContrato, bool codigoLiquidacao)
{
    return !temContrato && !codigoLiquidacao && ArredondaValor(pago, 2) < ArredondaValor(total, 2);
}

int FilialDoBoleto(db::Database &db, int empresa, qint64 boleto)
{
    return db
        .scalar(u"SELECT COD_DIV FROM CR_PARCELAS WHERE COD_EMP = ? AND BOLID = ?"
                " ORDER BY TITULO, PARCELA LIMIT 1"_s,
                {empresa, boleto})
        .toInt();
}

void GeraJurosDescontoRetorno(db::Database &db, const ParametrosJurosDesconto &par, int empresa,
                              qint64 boleto, double juros, double desconto, const QDate &data,
                              const QString &usuario)
{
    if (juros <= 0 && desconto <= 0)
        return;
    payables::TituloJurosDesconto t;
    t.company = empresa;
    t.branch = FilialDoBoleto(db, empresa, boleto);
    t.fornecedor = par.despesasExtras;
    t.titulo = int(boleto);
    t.tipoDocto = u"BOL"_s;
    t.data = data;
    t.usuario = usuario;
    const auto gera = [&](const QString &natureza, const QString &tipo, double valor, bool negativo,
                          int conta) {
        t.natureza = natureza;
        t.tipo = tipo;
        t.valor = valor;
        t.negativo = negativo;
        t.contaResultado = conta;
        payables::GeraTituloJurosDesconto(db, t);
    };
    if (juros > 0 && par.contaJuros > 0 && par.despesasExtras > 0 && !par.contaJurosTipo.isEmpty())
        gera(u"JC"_s, par.contaJurosTipo, juros, true, par.contaJuros);
    if (desconto > 0 && par.contaDesconto > 0 && par.despesasExtras > 0 &&
        !par.contaDescontoTipo.isEmpty())
        gera(u"DC"_s, par.contaDescontoTipo, desconto, false, par.contaDesconto);
}

} // namespace tarvo::receivables
