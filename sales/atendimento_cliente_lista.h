#pragma once

// The rules of the order list's customer-service page: the customer a user may serve, the
// descriptions of its "Cliente" group, the relationship posts written there, the non-sale
// records and the customer's orders of the last year.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// The customer on the page (TCLIENTES).
struct ClienteAtendimento {
    int COD_CLI = 0;
    QString NOME_FANTASIA;
    QString RAZAO_SOCIAL;
    QString PESSOA_FJ;
    QString CNPJ;
    QString BAIRRO;
    QString TELEFONES;
    int VENDEDOR = 0;
    int CPG = 0;
    int CIDADE = 0;
    int ITNCOD = 0;
};

// The company's customer; a salesperson user (codVendUsuario not 0) only gets a customer of
// whom he is one of the three salespeople. Nothing when there is none.
std::optional<ClienteAtendimento> CarregaClienteAtendimento(db::Database &db, int company,
                                                            int codVendUsuario, int customer);

// The descriptions of the "Cliente" group, by kind.
enum class DescricaoCliente {
    Vendedor = 0,    // VD_VENDEDOR.NOME of VENDEDOR
    Contato = 1,     // SITE, then the commercial additional contacts, joined by ","
    CondPagto = 2,   // TCPG.DESCRICAO of CPG
    Cidade = 3,      // DESCRICAO " - " UF of CIDADE
    Itinerario = 4,  // LG_ITINERARIO.ITNDES of ITNCOD
    RegraCredito = 5 // FN_VALIDACREDITO: "S" blocked, "N" free
};
// Empty when no row answers (the credit rule: "N").
QString ConsultaDescricaoCliente(db::Database &db, int company, const ClienteAtendimento &cliente,
                                 DescricaoCliente kind);

// "CPF:" for a natural person (PESSOA_FJ "F"), "CNPJ:" otherwise.
QString LegendaDocumento(const QString &pessoaFJ);

// The credit-rule label's text and whether it is the blocked (red) one.
struct RotuloRegraCredito {
    QString texto;
    bool bloqueado = false;
};
RotuloRegraCredito RotuloRegraCreditoDe(const QString &bloqRegraCredito);

// The new-post editor's placeholder: "Insira aqui um novo post sobre o cliente".
QString TextoModeloPost();
// Nothing to add: empty after trimming, or exactly the placeholder.
bool PostSemTexto(const QString &text);

// A post written on the page.
struct PostGravado {
    int COD_MSG = 0;
    QDateTime DATAHORA;
    QString cabecalho; // "Criado por " user " em " dd/MM/yyyy HH:mm
};
// Inserts the post for the current company and customer: COD_MSG reserved (never shared by two
// workstations), SISTEMA 1, USUARIO the user, DATAHORA the server's time.
PostGravado InserePostCliente(db::Database &db, int company, int customer, int user,
                              const QString &userName, const QString &msg);
// The history with the new post in front, one line break between them.
QString HistoricoComNovoPost(const QString &history, const PostGravado &post, const QString &msg);

// The reason combo's items: COD_MOT padded with spaces to 3 characters, "- ", DESCRICAO; with
// `todos` first "000-TODOS".
QStringList MotivosNaoVenda(db::Database &db, int company, bool todos);
// A combo item's code: its text before the first "-", trimmed.
QString CodigoDoItem(const QString &item);

// The customer's non-sale records (columns of PV_NAOVENDA and MOTIVO), newest first.
void AbreNaoVendaCliente(db::Dataset &dataset, int company, int customer);

// Records a visit without a sale through SP_PDA_INT_NAO_VENDA at the server's date and time.
void InsereNaoVenda(db::Database &db, int company, int branch, int customer, int salesperson,
                    int reason, const QString &obs);

// The customer's orders of the last year (COD_PED, DATA, DT_ENTREGA, VR_PEDIDO, TIPO_MOVTO as
// the movement type's short name, SITUACAO, SIT_PED), newest first; a salesperson user
// (codVendUsuario not 0) sees only his own.
void AbrePedidosCliente(db::Dataset &dataset, int company, int customer, int codVendUsuario);

// The short name of the handheld draft movement type: "PED RASCUNHO AFV".
QString ApelidoRascunhoAfv();
// "Rascunho AFV" is enabled for a draft row still open.
bool RascunhoExecutavel(const QString &tipoMovto, const QString &situacao);
// Whether the company's order has kit compositions (PV_PED_KIT).
bool PedidoTemKit(db::Database &db, int company, int order);

// SP_PDA_INT_NAO_VENDA: inserts one PV_NAOVENDA row of the fields below; COD_MOTNVENDA_INT is
// the company's next number, reserved, so two workstations never share one. PS_DATA_NVENDA
// ("yyyy/mm/dd") is stored as that date (null when it is not one); PDATA_NVENDA keeps its date.
struct SP_PDA_INT_NAO_VENDA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    int PCOD_VEND = 0;
    QString PID_PDA;
    int PCOD_MOTNVENDA_PDA = 0;
    int PCOD_MOTIVO = 0;
    QDateTime PDATA_NVENDA;
    QString PS_HORACAD;
    QString POBS;
    QString PS_DATA_NVENDA;
};
void SP_PDA_INT_NAO_VENDA(db::Database &db, const SP_PDA_INT_NAO_VENDA_Args &args);

} // namespace tarvo::sales
