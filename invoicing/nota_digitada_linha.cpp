#include "invoicing/nota_digitada_linha.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "invoicing/nota_digitada_referencias.h"

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

RecusaNf recusaLinha(const QString &texto)
{
    return RecusaNf{texto, QLatin1Char('I')};
}

std::optional<RecusaNf> confereImportacao(const NotaDigitada &nota, const ItemRascunhoNf &linha)
{
    const QString fci = linha.campos.value(u"NUMERO_FCI"_s).toString().trimmed();
    if (!fci.isEmpty() && fci.size() != 36)
        return recusaLinha(u"O número da FCI deve conter 36 caracteres!"_s);
    const auto di = nota.declaracoesImportacao.find(linha.item);
    if (di == nota.declaracoesImportacao.end() || di->second.empty())
        return recusaLinha(u"Informe ao menos uma declaração de importação!"_s);
    const auto adicoes = nota.adicoes.find(linha.item);
    const QString numDi = di->second.back().value(u"NUM_DI"_s).toString().trimmed();
    const bool temAdicao =
        adicoes != nota.adicoes.end() &&
        std::any_of(adicoes->second.begin(), adicoes->second.end(), [&](const RegistroNf &a) {
            return a.value(u"NUM_DI"_s).toString().trimmed() == numDi;
        });
    if (!temAdicao)
        return recusaLinha(u"Informe ao menos uma adição para a DI "_s + numDi + u"!"_s);
    return std::nullopt;
}

std::optional<RecusaNf> confereCredito(RegistroNf &c, const QString &tipo)
{
    c.set(u"VR_UNIT"_s, 0);
    if (c.value(u"DESC_PROD_CRED_ICMS"_s).toString().trimmed().isEmpty())
        return recusaLinha(u"Informe a descrição do Item de Crédito de ICMS!"_s);
    if (tipo == u"0"_s && c.value(u"VR_TOTAL"_s).toDouble() <= 0)
        return recusaLinha(u"Informe o Valor Total do Item de Crédito de ICMS!"_s);
    if (tipo == u"1"_s) {
        c.set(u"VR_TOTAL"_s, 0);
        if (c.value(u"VR_LV_ICMS"_s).toDouble() <= 0)
            return recusaLinha(u"Informe o Valor de ICMS do Item de Crédito!"_s);
    }
    return std::nullopt;
}

double valorLinha(const RegistroNf &c)
{
    return ArredondaValor(c.value(u"VR_UNIT"_s).toDouble() * c.value(u"QTD"_s).toDouble() -
                              c.value(u"VR_DESCONTO"_s).toDouble(),
                          2);
}

} // namespace

std::optional<RecusaNf> AbreLinhaNota(NotaDigitada &nota)
{
    if (nota.LinhasLivres <= 0 && nota.ImpVariosFormularios != u"S"_s)
        return recusaLinha(u"Nota Fiscal completa"_s);
    int proximo = 1;
    for (const ItemRascunhoNf &i : nota.itens)
        proximo = std::max(proximo, i.item + 1);
    ItemRascunhoNf linha;
    linha.item = proximo;
    linha.campos.set(u"ITEM"_s, proximo);
    nota.itens.push_back(std::move(linha));
    nota.ItensAlterados = true;
    return std::nullopt;
}

std::optional<RecusaNf> ConfirmaLinhaNota(NotaDigitada &nota, int item,
                                          const FormaLinhaNota &forma)
{
    const auto it = std::find_if(nota.itens.begin(), nota.itens.end(),
                                 [item](const ItemRascunhoNf &i) { return i.item == item; });
    if (it == nota.itens.end())
        throw Error(u"Item %1 não encontrado."_s.arg(item));
    RegistroNf &c = it->campos;
    const double qtd = c.value(u"QTD"_s).toDouble();
    if (forma.creditoAtivo && qtd > 0)
        return recusaLinha(u"Quantidade não pode ser maior a zero!"_s);
    if (!forma.creditoAtivo && qtd <= 0)
        return recusaLinha(u"Quantidade não pode ser menor ou igual a zero!"_s);
    if (forma.importacao) {
        if (std::optional<RecusaNf> r = confereImportacao(nota, *it))
            return r;
    }
    if (forma.creditoAtivo) {
        if (std::optional<RecusaNf> r = confereCredito(c, forma.tipoCredito))
            return r;
        return std::nullopt;
    }
    if (!forma.importacao || c.value(u"VR_TOTAL"_s).isNull())
        c.set(u"VR_TOTAL"_s, valorLinha(c));
    if (forma.importacao) {
        const double fator = c.value(u"FATOR_QTD_TRIB"_s).toDouble();
        const double f = fator > 0 ? fator : 1;
        c.set(u"VLR_UNIT_TRIB"_s, ArredondaValor(c.value(u"VR_UNIT"_s).toDouble() / f, 10));
        c.set(u"QTD_TRIB"_s, ArredondaValor(qtd * f, 3));
    }
    // The lots follow a changed unit value or PMC percentage.
    AtualizaPMCLotesItem(*it);
    return std::nullopt;
}

} // namespace tarvo::invoicing
