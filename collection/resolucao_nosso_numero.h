#pragma once

// A returned title's numbers before it is matched to a boleto: the bank number (as BOLID
// holds it), the number shown in messages and the system's own boleto number, with its credit
// date corrected. The new capture model finds the boleto by the company's own number (seu
// número) through two lookups; the old one cuts the bank's nosso número per bank and per the
// portfolio's options. No database access but the lookups.

#include "collection/corte_nosso_numero.h"

#include <QString>

#include <functional>

namespace tarvo::collection {

// The values of one title as the return reader gave them; dates as "dd/MM/yyyy" texts,
// "30/12/1899" for an empty one.
struct TituloRetorno {
    QString seuNumero;
    QString nossoNumero;
    QString dataOcorrencia;
    QString dataCredito;
    QString dataBaixa;
    bool liquidacao = false; // computed by the capture
};

// The portfolio row (CB_CARCOB) with its additional options; `base.banco` is the capture's
// bank code.
struct CarteiraResolucao {
    CarteiraRetorno base;  // banco, COD_CEDENTE, OUT_DAD_CONF2, LAYOUT_ARQ_REM, NOVO_MODELO_CAP
    QString tipoImpressao; // TIPO_IMPRESSAO
    int tipoDataPagto = 0; // TIPO_DATA_PAGTO
};

enum class CaminhoCaptura { RyBoleto, Acbr };

// LocalizaBoletoRetornoAberto (seu número, bank, portfolio) and
// LocalizaBoletoRetornoVencimento (…, occurrence date text): the boleto's number, the seu
// número given when none matches, or an empty text when several match.
struct LocalizaBoletoRetorno {
    std::function<QString(const QString &, const QString &, const QString &)> aberto;
    std::function<QString(const QString &, const QString &, const QString &, const QString &)>
        vencimento;
};

struct NumerosRetorno {
    QString numeroBanco;
    QString numeroExibicao;
    QString numeroSistema;
    QString dataCredito;
    bool liquidacao = false;
    bool ignorar = false; // nothing is done with the title
    // The number read names no boleto (a letter among its digits) or a seu número names
    // several: the capture reports the title as an error and settles nothing.
    bool semBoleto = false;
};

// Empty when the portfolio's number options can be applied; otherwise the message naming the
// entry: a "POSICAONOSSONUMERO." row whose start or length is not a number, or a bank-033
// "Dados 2" (OUT_DAD_CONF2) that is not a length. The portfolio save refuses with it and the
// capture checks it before its first title.
QString VerificaOpcoesNumeroRetorno(const QString &banco, const QString &outDadConf2,
                                    const OpcoesCarteira &opcoes);
// The same check, raising a ConversionError with the message.
void ExigeOpcoesNumeroRetorno(const QString &banco, const QString &outDadConf2,
                              const OpcoesCarteira &opcoes);

// The nosso número as read holds only digits and blanks (Bradesco's "P" check digit at the end
// of a number of twelve or more aside): a bank's cut of one with a letter would name another
// boleto.
bool NossoNumeroLegivel(const QString &numero, const QString &banco);

// In the old model a bank-033 number without a "Dados 2" length loses its last character (the
// check digit the engines' readers keep) and no other cut. Raises a ConversionError on options
// that VerificaOpcoesNumeroRetorno refuses.
NumerosRetorno ResolveNumeroRetorno(const TituloRetorno &titulo, const CarteiraResolucao &carteira,
                                    const QString &codBanco, const QString &codCarteira,
                                    CaminhoCaptura caminho, const LocalizaBoletoRetorno &localiza);

} // namespace tarvo::collection
