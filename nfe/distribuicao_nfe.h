#pragma once

// The distribution of NF-e files by e-mail: the list of a branch's notes by one of six filters,
// the recipients of a note, the message with the XML (and the DANFE as PDF when the branch asks
// for it), the run over one note or every listed note, the distribution mark on the invoice,
// and the rebuild of missing distribution files through the NF-e service component, with its
// log files. The distribution window drives it; the batch-return query and the cancellation's
// reversal call the same run without a window, saying so in ChamadorDistribuicao.
//
// Everything works on the signed-in company. The SMTP password (NFE_PARAMETROS.PASSWORD) is read
// here alone, when a run starts, from the secret store.

#include "framework/core/ry_email.h"
#include "nfe/danfe_nota.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::nfe {

class TdmNFe;

// The file sent (rdgTipoArquivo, index 0, 1, 2).
enum class TipoArquivoDistribuicao { Distribuicao = 0, XmlOriginal = 1, Cancelamento = 2 };

// The list's filter (rdbOpc1 to rdbOpc6).
enum class FiltroDistribuicao {
    NF = 1,
    Cliente = 2,
    Periodo = 3,
    LoteDigitacao = 4,
    RomaneioCarga = 5,
    Usuario = 6
};

// Whom the message goes to: the note's recipients, the branch's EMAIL_ALTERNATIVO, or the
// addresses the user typed.
enum class ModoDistribuicao { Cliente = 1, Alternativo = 2, Livre = 3 };

// What the filter panel holds, as typed.
struct EntradasPesquisaDistribuicao {
    FiltroDistribuicao filtro = FiltroDistribuicao::Periodo;
    QString numeroInicial;       // edtIntIni
    QString numeroFinal;         // edtIntFim: also the typing batch or the delivery load
    QString serie;               // edtSerie
    QString dataInicial;         // mskDatIni, "dd/mm/yy"
    QString dataFinal;           // mskDatFim
    QString texto;               // edtTxtPesquisa: recipient or user
    bool somenteNaoDistribuidos = false;
    TipoArquivoDistribuicao tipo = TipoArquivoDistribuicao::Distribuicao;
};

// The first rule of the filter that the inputs break: its message and the control to focus.
struct FalhaPesquisaDistribuicao {
    QString mensagem;
    QString controle; // objectName: "edtIntIni", "mskDatIni"...
};
std::optional<FalhaPesquisaDistribuicao> ValidaPesquisa(const EntradasPesquisaDistribuicao &e);

// A date of the mask "dd/mm/yy" (two-digit years are this century's); invalid when the text is
// the empty mask or no date.
QDate DataDaMascara(const QString &texto);

// Replaces the query of dm.adodtsDistribuicaoNfe and opens it: the notes of the company and
// branch (see the .cpp for the two selections). `vazia` gives the empty list; `comFiltros`
// applies the filter, the protocol, the flags and the address conditions. The inputs are not
// validated here.
void PesquisaNotas(TdmNFe &dm, int empresa, int filial, bool vazia, bool comFiltros,
                   const EntradasPesquisaDistribuicao &e);

// One row of the list.
struct NotaDistribuicao {
    int nf = 0;
    QString serie;
    QDateTime emissao;
    QString razaoSocial;
    QString cnpj;
    QString chave;
    QString email; // the recipient's main address (the register's EMAIL)
    int idLote = 0;
    QString flagDistrib;
    QString recibo;
    QString situacao;
    int codCli = 0;
    int cpg = 0;
    int codLanc = 0;
};
NotaDistribuicao NotaDaLinha(const db::Dataset &lista);

// The addresses of a text of addresses ("," or ";" between them): line breaks dropped, each
// trimmed, repeats left out, and those MotivoEmailInvalido refuses set apart.
struct EnderecosDistribuicao {
    QStringList validos;
    QStringList invalidos;
};
EnderecosDistribuicao SeparaEnderecos(const QString &texto);

// The note's recipients as one text: the register's EMAIL for CPG 99 (a supplier), otherwise
// the customer's main address and the addresses of its contacts flagged FISCAL 'S'.
QString DestinatariosNota(db::Database &db, int empresa, const NotaDistribuicao &nota);

// What the distribution reads of the branch: its NF-e parameters and its name and CNPJ.
struct ParametrosDistribuicao {
    int filial = 0;
    QString razaoSocial;
    QString cnpj;
    QString pastaDistribuicao;
    QString pastaNFe;
    QString pastaCancelamento;
    int tipoArqCancelamento = -1; // -1: not set
    bool anexaDanfe = false;
    QString host;
    QString usuario;
    int porta = 0;
    QString criptografia;
    QString corpo;
    QString emailAlternativo;
    QString certificado;
    QString ufEmissao;
    bool velnoraAtiva = false;
};
// Loads the branch's NF-e parameters (CarregaParametrosNFe) and reads them. Throws Error when
// the branch has none.
ParametrosDistribuicao LeParametrosDistribuicao(TdmNFe &dm, int empresa, int filial);

// The SMTP password of the branch in the clear, for the send alone. A value kept in the clear
// is sealed in its place by a workstation that holds the installation's key.
QString SenhaEmailDistribuicao(db::Database &db, int filial);

// The files of a note: the distribution XML, the signed NF-e, the cancellation file of the
// branch's TIPO_ARQ_CANCELAMENTO (empty when it names none).
QString ArquivoDistribuicaoNota(const ParametrosDistribuicao &p, const QString &chave);
QString ArquivoNFeAssinada(const ParametrosDistribuicao &p, int idLote, const QString &chave);
QString ArquivoCancelamentoNota(const ParametrosDistribuicao &p, const QString &chave);
// The file of the chosen type that the message carries.
QString ArquivoDoTipo(const ParametrosDistribuicao &p, const NotaDistribuicao &nota,
                      TipoArquivoDistribuicao tipo);

// Subject and body (lines ended by a carriage return alone).
struct MensagemDistribuicao {
    QString assunto;
    QString corpo;
};
MensagemDistribuicao MontaMensagemDistribuicao(const ParametrosDistribuicao &p,
                                               const NotaDistribuicao &nota,
                                               TipoArquivoDistribuicao tipo,
                                               const QString &mensagemAdicional);

// The distribution mark on the invoice (company, NF, branch and series): flag 'S', the user's
// name, the server's date and time, and `email` (the list's EMAIL column).
void MarcaNFeDistribuida(TdmNFe &dm, int empresa, int filial, const QString &email,
                         const QString &serie, int nf);

// The DANFE PDF of one note written into a folder; its path, empty when none was made.
using GeradorPdfDanfe = std::function<QString(TdmNFe &dm, const NotaDanfe &nota,
                                              const QString &pasta,
                                              const PerguntaSemLogotipo &semLogotipo)>;

// Who runs the distribution. A window that drives it without showing it (the batch-return
// query, the cancellation's reversal) sets `silencioso`: no closing message, and the progress
// of its own bar through the two callbacks.
struct ChamadorDistribuicao {
    bool silencioso = false;
    std::function<void(int total)> inicioLote;
    std::function<void(int feitas)> notaFeita;
};

struct PedidoDistribuicao {
    int empresa = 0;
    int filial = 0;
    ModoDistribuicao modo = ModoDistribuicao::Cliente;
    QString enderecos; // mode 3
    QString mensagem;
    bool individual = true;
    TipoArquivoDistribuicao tipo = TipoArquivoDistribuicao::Distribuicao;
};

// What the run needs besides the data: the status panel, the DANFE maker, the mail options.
struct AmbienteDistribuicao {
    std::function<void(const QString &texto)> status;
    GeradorPdfDanfe danfe = geraPdfDanfeNota;
    EmailOptions opcoesEmail;
    ChamadorDistribuicao chamador;
};

// The outcome of one note.
struct ResultadoNotaDistribuicao {
    int nf = 0;
    QString serie;
    bool enviada = false;
    QString destinatarios; // as sent, ", " between them
    QStringList ignorados; // invalid addresses left out
    QString erro;          // why it was not sent
};

struct ResultadoDistribuicao {
    QList<ResultadoNotaDistribuicao> notas;
    // The failure that ended the run ("Problemas no processo de Distribuição de NFe. Msg
    // Orig: " + text); empty when it ran to the end.
    QString falha;

    int enviadas() const;
    QList<ResultadoNotaDistribuicao> recusadas() const;
};

// One message for the current row of the list (EnviaEmailNFe): the missing distribution file
// made first, the message built and sent, the note marked when the server took it.
ResultadoNotaDistribuicao EnviaEmailNFe(TdmNFe &dm, const ParametrosDistribuicao &p,
                                        const QString &senha, const NotaDistribuicao &nota,
                                        bool arquivoFaltando, const QString &mensagem,
                                        const QString &destinatarios, const PedidoDistribuicao &pedido,
                                        const AmbienteDistribuicao &ambiente);

// The run (DistribuiNFe) over the current row, or over every listed row in order.
ResultadoDistribuicao DistribuiNFe(TdmNFe &dm, const PedidoDistribuicao &pedido,
                                   const AmbienteDistribuicao &ambiente);

// The message box that closes a run shown by the window (kind in `tipo`); empty when none.
// An individual sending names its recipients (or shows the server's refusal); a batch ends with
// its closing text followed by the notes that were not sent and the addresses left out.
struct FimDistribuicao {
    QString texto;
    QString tipo;
};
FimDistribuicao MensagemFimDistribuicao(const PedidoDistribuicao &pedido,
                                        const ResultadoDistribuicao &r);

// --- Rebuild of the distribution files.

struct RegistroLogRefazer {
    QString mensagem;
    int nf = 0;
    QString arquivo; // the signed NF-e file
    QString filial;  // the branch as shown in the branch field
    QString chave;
    QString serie;
};

// Writes the nine-line log into "Logs_Refazer_XML_Distrib" in the home folder, named "Log_" +
// NF + "_" + "dd_MM_yy_hh_mm_ss" + ".txt"; a second log of the note within the same second
// gets "_2", "_3"... before ".txt". Returns the path. Throws Error when it cannot be written.
QString GravaLogRefazerXML(db::Database &db, const RegistroLogRefazer &r);
QString PastaLogsRefazer();

struct ResultadoRefazer {
    int refeitos = 0;
    QStringList logs;         // log files written
    QStringList falhasDeLog;  // "Não foi possível criar o arquivo de log..." texts
};

// For every listed note: the protocol asked of the authority with the signed NF-e, and the
// distribution document written in UTF-8 (re-queued for the Velnora portal when it is active);
// any other answer or failure goes to a log file. `filialTexto` is the branch as shown.
// Throws Error when the component cannot be made or the parameters read.
ResultadoRefazer RefazArquivosDistribuicao(TdmNFe &dm, int empresa, int filial,
                                           const QString &filialTexto);

} // namespace tarvo::nfe
