#pragma once

// The GPS settings of a company's handhelds (PDAS_PDAGPS): how often the position is read and
// transmitted, and which tracking parameters apply ('V' the sales force's, 'E' the
// deliveries'). Every read is by company and handheld.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct PdaGps {
    QString ID_PDA;
    QString DIR_SINCRONIZACAO;
    QString GPS_ATIVO;
    int POSICAO_LEITURA_GPS = 8; // 1 (slow) to 8 (fast)
    int POSICAO_TRANSM_GPS = 10; // 3 (slow) to 10 (fast)
    QString TIPO_MONITORAMENTO;
    // Of PDAS_PDA, read only.
    QString MODELO;
    QString TIPO_SO;
};

// Minutes of a track bar's position: reading 9 - position, transmission 13 - position.
int MinutosLeituraGps(int posicao);
int MinutosTransmissaoGps(int posicao);

enum class CorConsumo { Verde, Amarelo, Vermelho };
struct ConsumoEnergia {
    int valor = 0; // reading position + transmission position - 2
    CorConsumo cor = CorConsumo::Verde;
};
ConsumoEnergia ConsumoEnergiaGps(int posicaoLeitura, int posicaoTransmissao);

// "Diretório de sincronização deve ser preenchido!" or "Tempo de Leitura do GPS deve ser menor
// que o Tempo de Transmissão de Dados GPS"; nothing when the row may be saved.
std::optional<QString> ValidaPdaGps(const PdaGps &pda);

// The register's list: the company's rows by ID_PDA and MODELO. Unless `todos`, `texto` is
// compared with ID_PDA (or MODELO when `porModelo`), equal or, with `semelhanca`, contained.
QList<PdaGps> PesquisaPdasGps(db::Database &db, int company, const QString &texto,
                              bool porModelo = false, bool semelhanca = false, bool todos = true);

// The handheld's row with its model and kind, by company and handheld.
std::optional<PdaGps> ConsultaConfigGps(db::Database &db, int company, const QString &idPda);

// Checks the user's right to alter "Cadastro GPS-PDAs" and the row (tarvo::Error) and writes its
// editable columns with the minutes of its positions; a handheld without a row of the company is
// refused.
void GravaPdaGps(db::Database &db, int company, int user, const PdaGps &pda);

QString RotinaCadastroPdasGps(); // "Cadastro GPS-PDAs"

// The handheld's seller and GPS row, read together by company and handheld: the one place the
// authorisation and the capture find them.
struct VendedorPdaGps {
    int COD_VEND = 0; // 0 when no seller of the company uses the handheld
    std::optional<PdaGps> gps;
};
VendedorPdaGps VendedorEConfigGps(db::Database &db, int company, const QString &idPda);

} // namespace tarvo::salesforce
