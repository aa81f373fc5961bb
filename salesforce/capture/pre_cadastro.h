#pragma once

// The customer pre-registration document a Windows handheld sends ("XMLPRECLIENTES*.XML") and
// its posting into TCLIENTES_PRECADASTRO and TCLIENTES_PRECADASTRO_ENDERECOS, one transaction
// per file holding the handheld's PDAS_PDA row. A customer with a pending pre-registration in
// the current company is skipped with its addresses.

#include "salesforce/capture/nome_arquivo_captura.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// One Cliente_Interno element.
struct PreCliente {
    int CODIGO = 0;
    QString CNPJ_CPF;
    QString RAZAO_SOCIAL;
    QString NOME_FANTASIA;
    QString CEP;
    QString ENDERECO;
    QString NUMERO;
    QString BAIRRO;
    QString CIDADE;
    QString UF;
    QString TELEFONE;
    QString OBS;
    QString SINCRONIZADO;
    QString TIPO_ENDERECO;
    QString COMPLEMENTO;
    QString DT_HORA_CAD; // as the handheld wrote it
    QString DT_HORA_ALTER;
    QString AUTORIZADO;
    QString MOTIVO_N_AUTORIZADO;
    int CPG = 0;
    QString IE;
    QString EMAIL;
};

// One Cliente_Interno_Enderecos element.
struct EnderecoPreCliente {
    int CODIGO = 0;
    QString CNPJ_CPF;
    int COD_ENDERECO = 0;
    QString APELIDO;
    QString ENDERECO;
    QString NUMERO;
    QString COMPLEMENTO;
    QString BAIRRO;
    QString CIDADE;
    QString CEP;
    QString UF;
    QString TIPO;
    QString PADRAO;
    int TEMPO_SERVICO = 0;
    QString HORARIO_ENTREGA_INI_1;
    QString HORARIO_ENTREGA_FIM_1;
    QString HORARIO_ENTREGA_INI_2;
    QString HORARIO_ENTREGA_FIM_2;
};

struct DocumentoPreClientes {
    QList<PreCliente> clientes;
    QList<EnderecoPreCliente> enderecos;
};

// Reads the document (root Clientes); failures as the cash document's, "Arquivo de
// pré-cadastro <origem> com erro. Msg Org: <cause>".
DocumentoPreClientes leDocumentoPreClientes(const QByteArray &bytes, const QString &origem,
                                            qint64 maxBytes = kMaxBytesArquivoCaptura);

// "dd/mm/yy hh:nn" or "yyyy-mm-dd hh:nn[:ss]" as "dd/mm/yyyy  hh:nn"; any other form throws
// tarvo::Error naming DT_HORA_CAD.
QString NormalizaDtHoraCad(const QString &texto);

// Whether the company holds a pending (SINCRONIZADO "N") pre-registration of the taxpayer
// number, blanks trimmed.
bool ExistePreCadastroPendente(db::Database &db, int empresa, const QString &cnpjCpf);

struct SP_PDA_INT_TCLIENTES_PRECADASTRO_Args {
    int PCOD_EMP = 0;
    int PCOD_VEND = 0;
    QString PID_PDA;
    PreCliente cliente; // DT_HORA_CAD already normalised
};
// A new pending pre-registration; returns its COD_CLI. Texts over their column are refused.
int SP_PDA_INT_TCLIENTES_PRECADASTRO(db::Database &db,
                                     const SP_PDA_INT_TCLIENTES_PRECADASTRO_Args &args);

struct PRC_PDA_INT_TCLIEND_PRECAD_Args {
    int PCOD_EMP = 0;
    int PCOD_VEND = 0;
    QString PID_PDA;
    QString PATIVO = QStringLiteral("S");
    EnderecoPreCliente endereco;
};
// The address of the handheld's pending pre-registration with the same CODIGO and CNPJ_CPF.
void PRC_PDA_INT_TCLIEND_PRECAD(db::Database &db, const PRC_PDA_INT_TCLIEND_PRECAD_Args &args);

// Posts `pasta` + `arquivo` for company `empresa`'s handheld `idPda`. Throws tarvo::Error with
// nothing of the file written.
void ProcessaPreClientes(db::Database &db, int empresa, const QString &pasta,
                         const QString &arquivo, const QString &idPda);

} // namespace tarvo::salesforce
