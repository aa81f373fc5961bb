#pragma once

// Bank-return settlement into cash and banks: each occurrence of a bank return file is added to
// the return's result list (AdicionaTituloBaixadoRetorno), and after the file the boletos settled
// after the holder's last closing are posted to the chosen holder and account
// (IntegraLiquidacaoBoletosCaixa), one posting per payment date or one for all, net or gross,
// their receipt batches marked as integrated in the same transaction. The lookups turn the
// numbers a bank sends back into a boleto's nosso número.

#include "receivables/baixa_receber.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// One row of the return's result list (cds_TitulosBaixadosCR); null values stay unset.
struct TituloBaixadoCR {
    int codEmp = 0;
    QString titulo, tipo;
    QVariant vrOriginal, vrPago, vrDesconto, vrJuros, vrMulta, vrAbatimento, vrDespCob;
    QDate dtVenctoOrig, dtPagto;
    QDateTime dtEmissao;
    QString nomeFantasia; // customer code + " - " + trade name
    QString bolId;        // nosso número in decimal, no leading zeros
    QString seuNumero;
    QString codOcor, motivoOcorrencia, vendedor;
    int liquidado = 0, registrado = 0, rejeitado = 0;
    QString integradoCB; // "S" to cash and banks, "N" on or before the last closing, "" neither
};

// One occurrence of the return file, as the reader gives it.
struct OcorrenciaRetorno {
    int liquida = 0, registra = 0, rejeita = 0;
    bool manterValorPago = false; // keep the reported paid value
    QString nossoNumero;
    QString dataCredito; // "00/00/0000" when the bank gave none
    QString dataOcorrencia;
    QString motivo, codigo;
    QString portador; // empty: no cash integration wanted
    double vrPago = 0, juros = 0, multa = 0, desconto = 0, abatimento = 0, despCob = 0;
    bool pacoteLiquidacao = false; // the pack classifies it as a settlement
    bool codigoLiquidacao = false; // one of the wallet's COD_OCO_LIQ1..3
};

// Appends the occurrence to `lista` and returns the running total after it. `ultimoFechamento`
// is the chosen holder's last closing date (null: never closed). A nosso número that is not a
// number raises ConversionError; an instalment not found still gives a row.
double AdicionaTituloBaixadoRetorno(db::Database &db, int company, QList<TituloBaixadoCR> &lista,
                                    const OcorrenciaRetorno &o, const QDate &ultimoFechamento,
                                    double totalCorrente);

// A report memo of the return run.
struct MemoRetorno {
    bool visivel = false;
    QStringList linhas;
};

struct IntegracaoRetorno {
    QString portador;      // "code-name"
    QString conta;         // "code-description"
    QString contrapartida; // "code-name" or empty
    double total = 0;      // the final running total
    QString historico;
    bool bruto = false;     // wallet INTEGRACAO_CAIXAS_BANCOS = 1: interest and discount apart
    int codFilPortador = 0; // the holder's branch
};

// Posts the "S" rows of `lista` to cash and banks and writes the summary into both memos. A
// failure raises its message ("Erro ao inserir movimento no Caixas e Bancos! Msg.Original: …")
// and nothing of the posting stays; the memos are then left as they were.
void IntegraLiquidacaoBoletosCaixa(db::Database &db, const UsuarioBaixa &usuario,
                                   const QList<TituloBaixadoCR> &lista,
                                   const IntegracaoRetorno &integracao, MemoRetorno &memo1,
                                   MemoRetorno &memo2);

// The lookups: each returns its input trimmed when nothing is found, untrimmed on a database
// error. ObtemNossoNumeroPorSeuNumero and the two LocalizaBoletoRetorno* return an empty text
// when several boletos match.
QString ObtemNossoNumeroPorSeuNumero(db::Database &db, int company, const QString &seuNumero);
QString ObtemSeuNumeroPorNossoNumero(db::Database &db, int company, const QString &nossoNumero);
QString LocalizaBoletoRetornoVencimento(db::Database &db, int company, const QString &seuNumero,
                                        const QString &banco, const QString &carteira,
                                        const QString &vencimento);
QString LocalizaBoletoRetornoAberto(db::Database &db, int company, const QString &seuNumero,
                                    const QString &banco, const QString &carteira);

} // namespace tarvo::receivables
