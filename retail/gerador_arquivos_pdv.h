#pragma once

// The data files of the picked registers, one per register in its program's layout, from the
// record-kind routines: the work of the generator window, run as a job (its log lines, one
// step per register, cancel between registers). A register's file is written under a
// temporary name in its folder as its lines are made and renamed when complete: a register that
// fails at any kind gets no file, and the others are still written.
//
// Products left out of a register's file (zero ICMS on an ECF register, no fiscal line for the
// register's CFOP and state, an NFC-e register's invalid bar code or tax data) are left out of
// that register's file only; every entry stays in the run's list for the report.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::retail {

struct CaixaGeracaoPdv {
    int codigo = 0;
    int filial = 0;
    QString descricao;
    QString cfop;
    QString tipoLayout;
    QString versaoLayout;
    QString nomeArquivo;
    QString pasta;
    int tipoEmissao = 0; // 0 ECF, 1 SAT, 2 NFC-e
    bool enviaProdCfopUf = false;
    bool selecionado = true;
};

// The company's registers in use (ATIVO 'S' or not set), of one branch or every one (0), by code.
QList<CaixaGeracaoPdv> CaixasGeracaoPdv(db::Database &db, int empresa, int filial);

struct ProdutoForaPdv {
    int caixa = 0; // 0: the NFC-e validation (every NFC-e register)
    QString codigo;
    QString descricao;
    QString critica;
};

struct ResultadoGeracaoPdv {
    bool semSelecao = false; // nothing picked: "Selecione ao menos um caixa…"
    int erros = 0;
    bool avisoLeiTransparencia = false; // a SAT or NFC-e register skipped
    QStringList arquivos;               // the files written
    QList<ProdutoForaPdv> foraDoArquivo;
    // The end message: the errors message (erro true) or the success one.
    QString mensagemFinal;
    bool erro = false;
    // Further messages, in order, shown after the end message.
    QStringList avisos;
};

struct ParametrosGeracaoPdv {
    int empresa = 0;
    QString usuario;            // named in the warnings
    bool leiTransparencia = false; // VD_PARAMETRO.HAB_LEI_TRANSP_ECF 'S'
    // The products read by the program's own query (consulta_produtos_pdv.h) instead of the
    // routine: no fiscal validation and no fiscal-line filter run, and only SAT registers need
    // the tax-burden law. The other kinds are read alike in both.
    bool consultasCliente = false;
};

// VD_PARAMETRO.HAB_LEI_TRANSP_ECF is 'S'.
bool LeiTransparenciaPdv(db::Database &db);
// VD_PARAMETRO.NOVA_GERACAO_PDV is 'N': the files come from the program's own queries.
bool ConsultasClientePdv(db::Database &db);

ResultadoGeracaoPdv GeraArquivosPdv(db::Database &db, const ParametrosGeracaoPdv &parametros,
                                    const QList<CaixaGeracaoPdv> &caixas,
                                    jobs::JobControl &controle);

} // namespace tarvo::retail
