#pragma once

// The base of the engine's bank layouts: the bank's values, the 29 operations every bank
// answers, the bank-independent ones (payment place, due-date factor, barcode check digit,
// digitable line, default remittance name) and a "not implemented" error for the writers and
// readers a bank does not give. Records are Windows-1252 byte lines (TRyLinhas); a writer
// appends its records to the list, so a record's sequence number is the list's size plus one.

#include "collection/engine/ry_boleto_tipos.h"
#include "collection/engine/ry_calc_digito.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::collection::engine {

class TRyBanco;
class TRyBoleto;
class TRyTitulo;

using TRyLinhas = QList<QByteArray>;

class TRyBancoClass {
public:
    explicit TRyBancoClass(TRyBanco &banco);
    virtual ~TRyBancoClass();
    TRyBancoClass(const TRyBancoClass &) = delete;
    TRyBancoClass &operator=(const TRyBancoClass &) = delete;

    int Digito = 0;
    QString Nome = QStringLiteral("Não definido");
    int Numero = 0;
    TRyCalcDigito CalcDigito;
    int TamanhoAgencia = 4;
    int TamanhoCarteira = 0;
    int TamanhoConta = 10;
    int TamanhoMaximoNossoNum = 10;
    QStringList OrientacoesBanco;
    QString TextoPadraoCarteiras = QStringLiteral("12");
    QString TextoPadraoDigitos = QStringLiteral("0123456789");

    virtual QString TextoLocalPagamento();
    virtual QString FatorVencimento(const QDate &vencimento);
    virtual QString DigitoCodigoBarras(const QString &codigoBarras43);
    virtual QString DigitoNossoNumero(const TRyTitulo &titulo);
    virtual int TamanhoMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                         const QString &convenio);
    virtual QString DescricaoOcorrencia(TRyTipoOcorrencia tipo);
    virtual TRyTipoOcorrencia CodigoParaOcorrencia(int codigo);
    virtual QString OcorrenciaParaCodigo(TRyTipoOcorrencia tipo);
    virtual QString DescricaoRejeicao(TRyTipoOcorrencia tipo, int motivo);
    virtual QString DescricaoRejeicaoTexto(TRyTipoOcorrencia tipo, const QString &motivo);
    virtual TRyTipoOcorrencia CodigoParaOcorrenciaRemessa(int codigo);
    // Refuses, naming the field, a title whose value or assignor numbers do not fit the bank's
    // barcode and remittance fields: nothing is ever cut to fit. The barcode and every
    // remittance check it first.
    virtual void ConfereCampos(const TRyTitulo &titulo);
    // What every bank's check starts with: a value above zero that fits the barcode, a nosso
    // número given and a due date the factor can count.
    void ConfereTitulo(const TRyTitulo &titulo) const;
    virtual QString CodigoBarras(const TRyTitulo &titulo);
    virtual QString CampoNossoNumero(TRyTitulo &titulo);
    virtual QString LinhaDigitavel(const QString &codigoBarras);
    virtual QString CampoAgenciaCodigoCedente(const TRyTitulo &titulo);
    virtual QString CampoCarteira(const TRyTitulo &titulo);
    virtual void GerarRemessa400(int numeroRemessa, TRyLinhas &linhas);
    virtual void CabecalhoRemessa444(int numeroRemessa, TRyLinhas &linhas);
    virtual void GerarRemessa240(int numeroRemessa, TRyLinhas &linhas);
    virtual void DetalheRemessa400(TRyTitulo &titulo, TRyLinhas &linhas);
    virtual void DetalheRemessa444(TRyTitulo &titulo, TRyLinhas &linhas);
    virtual void DetalheRemessa240(TRyTitulo &titulo, TRyLinhas &linhas);
    virtual void TrailerRemessa400(TRyLinhas &linhas);
    virtual void TrailerRemessa444(TRyLinhas &linhas);
    virtual void TrailerRemessa240(TRyLinhas &linhas);
    virtual void ComplementoRemessa400(TRyTitulo &titulo, TRyLinhas &linhas);
    virtual void LerRetorno400(const TRyLinhas &linhas);
    virtual void LerRetorno240(const TRyLinhas &linhas);
    virtual QString NomeArquivoRemessaPadrao();

protected:
    TRyBanco &Banco() const { return *banco_; }
    TRyBoleto &Boleto() const;
    [[noreturn]] void NaoImplementado(const QString &operacao) const;
    // The value's ten digits of cents; refused when negative or above 99.999.999,99.
    QString CampoValor(Currency valor) const;
    // The digits of `valor` (trimmed) zero-padded to `tamanho`; refused, naming `campo` and the
    // bank, when empty, other than digits or longer (leading zeros aside, unless they count: a
    // code the bank reads from the left).
    QString CampoNumerico(const QString &campo, const QString &valor, int tamanho,
                          bool zerosContam = false) const;
    // A check digit of one position (a letter the bank uses, such as "X", included); refused,
    // naming `campo` and the bank, when longer: cut, it would credit another account.
    void CampoDigito(const QString &campo, const QString &valor) const;

private:
    TRyBanco *banco_;
};

// The bank code → collection type table of the return reader; false for an unknown code.
bool TipoCobrancaDoCodigo(int codigoBanco, TRyTipoCobranca &tipo);

} // namespace tarvo::collection::engine
