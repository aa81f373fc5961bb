#pragma once

// One boleto batch as every boleto engine receives it: the bank, the beneficiary (cedente) and
// the titles with their payers. The names are those of the program's own boleto engine, so
// that engine reads the batch as it stands; the CobreBem and ACBr fillings put their own
// values (the CobreBem document's fine in money, protest days, discount percentage and
// beneficiary identification; the ACBr layout versions, fine date and generation code) in the
// fields kept for them. Money is in reais, dates are null when not set.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace tarvo::collection {

// The bank printed on the boleto when the layout prints another bank's (FIDC on Bradesco).
struct BoletoBancoImpresso {
    int Numero = 0;
    int Digito = 0;
    QString Nome;
};

struct BoletoBanco {
    int TipoCobranca = 0; // the engine's bank type, by its ordinal
    int Numero = 0;
    int Digito = 0;
    int TamanhoMaximoNossoNum = 0; // 0: the engine's bank decides
    QString LocalPagamento;        // CobreBem: the server's place of payment
    // ACBr: versions of the remittance file and batch layouts; 0 leaves the bank's own.
    int LayoutVersaoArquivo = 0;
    int LayoutVersaoLote = 0;
    // Own engine: taken only by the layouts that print another bank's.
    std::optional<BoletoBancoImpresso> BancoImpresso;
};

enum class BoletoPessoa { RypFisica, RypJuridica, RypOutras };

struct BoletoCedente {
    QString Nome;
    QString CodigoCedente;
    QString Agencia;
    QString AgenciaDigito;
    QString Conta;
    QString ContaDigito;
    QString Modalidade;
    QString Convenio;
    int TipoCarteira = 0;  // ordinal: simple, registered
    int ResponEmissao = 0; // ordinal: 0 the beneficiary issues
    int CaracTitulo = 0;   // ordinal: simple, linked, pledged, discounted, vendor
    QString CNPJCPF;
    QString Logradouro;
    QString NumeroRes;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
    int IdentDistribuicao = -1; // ACBr, bank 246: 0 the bank distributes; -1 not set
    QString Operacao;           // ACBr, bank 707
    QString CodigoTransmissao;  // remittance
    // The kind the document is checked as; empty: by its number of digits.
    std::optional<BoletoPessoa> TipoInscricao;
};

struct BoletoSacadoAvalista {
    QString NomeAvalista;
    QString CNPJCPF;
    // CobreBem: the guarantor as one line (name, CNPJ and address).
    QString Descricao;
};

struct BoletoSacado {
    BoletoSacadoAvalista SacadoAvalista;
    BoletoPessoa Pessoa = BoletoPessoa::RypJuridica;
    QString NomeSacado;
    QString CNPJCPF;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
};

struct BoletoTitulo {
    QString LocalPagamento;
    int Parcela = 0;
    double PercentualMulta = 0;
    QString SeuNumero;
    QDate Vencimento;
    QDate DataDocumento;
    QString NumeroDocumento;
    QString EspecieDoc;
    bool Aceite = false;
    QDate DataProcessamento;
    QString NossoNumero;
    QString Carteira;
    QString EspecieMod;
    double ValorDocumento = 0;
    // The instructions, one line each.
    QStringList Mensagem;
    BoletoSacado Sacado;
    QDate DataMoraJuros;
    QDate DataProtesto;
    QDate DataAbatimento;
    double ValorAbatimento = 0;
    double ValorDesconto = 0;
    double ValorMoraJuros = 0;
    // "2": ValorMoraJuros is a daily percentage; anything else a value.
    QString CodigoMora;
    bool MultaValorFixo = false;
    bool ProtestoDiasUteis = false;
    // The demonstrative.
    QString TextoLivre;
    // The title's own standard-message switch (own engine's remittance: its standard lines
    // follow Mensagem), and for ACBr the fine date and the bank 748 generation code.
    bool ImprimirMensagemPadrao = true;
    QDate DataMulta;
    QString CodigoGeracao;
    // CobreBem document.
    QString TipoDocumentoCobranca;
    double ValorMultaAtraso = 0;
    int DiasProtesto = 0;
    bool NaoGerarMensagemProtesto = false;
    double PercentualDesconto = 0;
    QString IdentificacaoCedente;
    int NumeroParcelaCarnet = 0;
    QList<QPair<QString, QString>> MeusDados;
    // CobreBem remittance: the document's properties by the component's names, in the order
    // the portfolio's rules set them (the component is late bound).
    QList<QPair<QString, QVariant>> PropriedadesRemessaCobreBem;
    // Remittance: the write-off date, the bank's three instructions, the instalment count,
    // the discount's last day and the invoice entry (access key, number, value, issue date).
    QDate DataBaixa;
    QString Instrucao1, Instrucao2, Instrucao3;
    int TotalParcelas = 0;
    QDate DataDesconto;
    QString ChaveAcessoNFe;
    QString NumeroNF;
    double ValorNF = 0;
    QDate DataEmissaoNF;
};

struct BoletoLote {
    BoletoBanco Banco;
    BoletoCedente Cedente;
    std::vector<BoletoTitulo> ListadeBoletos;
    bool ImprimirMensagemPadrao = true;
    // The printer: folder of the bank logos and the layout file.
    QString DirLogo;
    QString FastReportFile;
    // CobreBem server.
    QString InicioNossoNumero;
    QString FimNossoNumero;
    QString CaminhoImagensCodigoBarras;
    QString LayoutBoleto;
    int MargemSuperior = 0;
    QString HTMLReciboPersonalizado;
    QString OutroDadoConfiguracao1;
    QString OutroDadoConfiguracao2;
    // CobreBem remittance: the account's own properties (layout, switches) and its free list.
    QList<QPair<QString, QVariant>> PropriedadesRemessaCobreBem;
    QList<QPair<QString, QString>> MeusDadosCobreBem;
    // Remittance file: its name (empty: the bank's own rule), folder and layout, and the date
    // its headers and names carry (null: the workstation's today).
    QString NomeArqRemessa;
    QString DirArqRemessa;
    enum class Layout { c400, c240, c444 } LayoutRemessa = Layout::c400;
    QDate DataArquivo;
};

// Sets the title's nosso número as the engines keep it: digits only, padded with zeros to the
// bank's maximum size; throws Error "Tamanho Máximo do Nosso Número é: N" when longer.
void DefineNossoNumero(BoletoTitulo &titulo, const BoletoBanco &banco, const QString &numero);

} // namespace tarvo::collection
