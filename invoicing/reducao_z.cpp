#include "invoicing/reducao_z.h"

#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "invoicing/tax_engine.h"

#include <QDateTime>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

struct Obrigatorio {
    const char *coluna;
    const char *nome;
};

// In the order they are checked, with the names of the messages.
const Obrigatorio obrigatorios[] = {
    {"COD_FIL", "Filial"},
    {"COD_CXA", "Caixa"},
    {"DATA", "Data"},
    {"CONT_REDUCAO", "Contador Redução"},
    {"CONT_REINICIO", "Contador Reinício"},
    {"CONT_INI", "Contador Início"},
    {"CONT_FIM", "Contador Fim"},
    {"VLR_TOTAL", "Vlr. Total"},
    {"VLR_VENDA_BRT", "Vlr. Venda Bruta"},
    {"VLR_TOT_CANC", "Vlr. Total Cancelado"},
    {"VLR_TOT_DESC", "Vlr. Total Desconto"},
    {"ALIQ_0_BC_ICMS", "BC ICMS 0%"},
    {"ALIQ_0_IMPOSTO", "Imposto 0%"},
    {"ALIQ_7_BC_ICMS", "BC ICMS 7%"},
    {"ALIQ_7_IMPOSTO", "Imposto 7%"},
    {"ALIQ_12_BC_ICMS", "BC ICMS 12%"},
    {"ALIQ_12_IMPOSTO", "Imposto 12%"},
    {"ALIQ_18_BC_ICMS", "BC ICMS 18%"},
    {"ALIQ_18_IMPOSTO", "Imposto 18%"},
    {"ALIQ_25_BC_ICMS", "BC ICMS 25%"},
    {"ALIQ_25_IMPOSTO", "Imposto 25%"},
    {"VR_SUBST_TRIB_F", "Sub.Trib.-ST (F)"},
    {"VR_ISENCAO_I", "Isenção (I)"},
    {"VR_NAOINCID_N", "Não Incidencia (N)"},
};

struct Aliquota {
    const char *prefixo; // ALIQ_<prefixo>_BC_ICMS / _IMPOSTO
    double taxa;
    const char *texto;
};

// 9.4, 11.2 and 13.3 % are stored but stay outside the checks.
const Aliquota aliquotas[] = {{"45", 4.5, "4.5"}, {"7", 7, "7"},   {"11", 11, "11"},
                              {"12", 12, "12"},   {"18", 18, "18"}, {"25", 25, "25"}};

bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

double valor(const QVariantMap &row, const QString &coluna)
{
    return row.value(coluna).toDouble();
}

// As the form compares them: the texts "#,##0.000" of both sides.
bool iguaisEmTres(double a, double b)
{
    return QString::number(ArredondaValor(a, 3), 'f', 3) ==
           QString::number(ArredondaValor(b, 3), 'f', 3);
}

QDate diaDe(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : db::toDate(v);
}

// A finalised order captured from the register on that day, in the branch.
bool temVendaCapturada(db::Database &db, int empresa, int filial, int caixa, const QDate &dia)
{
    return db
        .scalar(u"SELECT 1 FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_DIV = ? AND DATA >= ? AND"
                " DATA < ? AND NUMVENPDV LIKE ? AND SITUACAO = 'F' LIMIT 1"_s,
                {empresa, filial, QDateTime(dia, QTime(0, 0)),
                 QDateTime(dia.addDays(1), QTime(0, 0)), u"%-"_s + QString::number(caixa)})
        .isValid();
}

std::optional<RecusaReducaoZ> verificaMovimento(db::Database &db, int empresa, int filial,
                                                int caixa, const QDate &dia)
{
    const QVariant virtualFil =
        db.scalar(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? AND VIRTUAL = 'S' AND"
                  " MATRIZ = 'N' ORDER BY COD_DIV LIMIT 1"_s,
                  {empresa});
    if (virtualFil.isValid() && temVendaCapturada(db, empresa, virtualFil.toInt(), caixa, dia))
        return std::nullopt;
    if (temVendaCapturada(db, empresa, filial, caixa, dia))
        return std::nullopt;
    return RecusaReducaoZ{u"Não há movimento de ECF capturado para esta filial, dia e caixa, "
                          "impossível continuar!"_s,
                          u"COD_CXA"_s, u"I"_s};
}

std::optional<RecusaReducaoZ> verificaValores(const QVariantMap &row)
{
    if (valor(row, u"ALIQ_0_IMPOSTO"_s) != 0)
        return RecusaReducaoZ{u"Imposto para a alíquota de 0% deve ser R$0,00!"_s,
                              u"ALIQ_0_IMPOSTO"_s, u"E"_s};
    for (const Aliquota &a : aliquotas) {
        const QString prefixo = u"ALIQ_"_s + QLatin1String(a.prefixo);
        const double base = valor(row, prefixo + u"_BC_ICMS"_s);
        LinhaFiscal linha;
        linha.valor = base;
        linha.aliqIcms = a.taxa;
        TributosLinha t;
        CalculaICMSProprioLinha(linha, PerfilReducaoZ, t);
        const double esperado = t.vrIcms;
        if (EmCentavos(valor(row, prefixo + u"_IMPOSTO"_s)) != EmCentavos(esperado))
            return RecusaReducaoZ{u"Imposto de "_s + QLatin1String(a.texto) +
                                      u"% não condiz com o cálculo sobre a base informada!"_s,
                                  prefixo + u"_IMPOSTO"_s, u"E"_s};
    }
    double soma = valor(row, u"VLR_TOT_CANC"_s) + valor(row, u"VLR_TOT_DESC"_s) +
                  valor(row, u"ALIQ_0_BC_ICMS"_s) + valor(row, u"VR_SUBST_TRIB_F"_s) +
                  valor(row, u"VR_ISENCAO_I"_s) + valor(row, u"VR_NAOINCID_N"_s);
    for (const Aliquota &a : aliquotas)
        soma += valor(row, u"ALIQ_"_s + QLatin1String(a.prefixo) + u"_BC_ICMS"_s);
    if (!iguaisEmTres(valor(row, u"VLR_VENDA_BRT"_s), soma))
        return RecusaReducaoZ{u"O Valor de Venda Bruto deve ser igual a soma do Valor Total "
                              "Cancelados + Valor Total Desconto + Valor Total Tributados!"_s,
                              u"VLR_VENDA_BRT"_s, u"E"_s};
    return std::nullopt;
}

} // namespace

bool ReducaoZJaLancada(db::Database &db, int company, int branch, int cashRegister,
                       const QDate &day)
{
    return db
        .scalar(u"SELECT 1 FROM NF_TOTECF WHERE COD_EMP = ? AND COD_FIL = ? AND COD_CXA = ? AND"
                " DATA = ?"_s,
                {company, branch, cashRegister, day})
        .isValid();
}

VerificacaoReducaoZ VerificaReducaoZ(db::Database &db, const QVariantMap &row,
                                     const QVariantMap &chaveOriginal)
{
    VerificacaoReducaoZ out;
    for (const Obrigatorio &o : obrigatorios) {
        const QString coluna = QLatin1String(o.coluna);
        if (vazio(row.value(coluna))) {
            out.recusa = RecusaReducaoZ{QString::fromUtf8(o.nome) + u" deve ser preenchido(a) !"_s,
                                        coluna, u"I"_s};
            return out;
        }
    }
    const int empresa = row.value(u"COD_EMP"_s).toInt();
    const int filial = row.value(u"COD_FIL"_s).toInt();
    const int caixa = row.value(u"COD_CXA"_s).toInt();
    const QDate dia = diaDe(row.value(u"DATA"_s));

    // The key is checked on save too: an edit that moves a row onto another day's key would
    // otherwise only meet the primary key's refusal.
    const bool mesmaChave = !chaveOriginal.isEmpty() &&
                            chaveOriginal.value(u"COD_FIL"_s).toInt() == filial &&
                            chaveOriginal.value(u"COD_CXA"_s).toInt() == caixa &&
                            diaDe(chaveOriginal.value(u"DATA"_s)) == dia;
    if (!mesmaChave && ReducaoZJaLancada(db, empresa, filial, caixa, dia)) {
        out.recusa = RecusaReducaoZ{u"Redução Z já lançada para esta filial, caixa e data!"_s,
                                    u"DATA"_s, u"E"_s};
        return out;
    }
    if ((out.recusa = verificaMovimento(db, empresa, filial, caixa, dia)))
        return out;
    if ((out.recusa = verificaValores(row)))
        return out;

    const QVariant anterior =
        db.scalar(u"SELECT VLR_TOTAL FROM NF_TOTECF WHERE COD_EMP = ? AND COD_FIL = ? AND"
                  " COD_CXA = ? AND DATA < ? ORDER BY DATA DESC LIMIT 1"_s,
                  {empresa, filial, caixa, dia});
    if (!iguaisEmTres(anterior.toDouble() + valor(row, u"VLR_VENDA_BRT"_s),
                      valor(row, u"VLR_TOTAL"_s)))
        out.pergunta = u"O Valor Total lançado está diferente da somatória do Valor de Venda "
                       "Bruto + o Valor Total do último lançamento para este caixa. Deseja "
                       "continuar?"_s;
    return out;
}

} // namespace tarvo::invoicing
